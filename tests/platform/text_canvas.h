// A small colour bitmap in a memory DC for the text tests, with helpers to read what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/win16.h"

namespace vok::test {

constexpr COLORREF kPaper = RGB(10, 20, 30);
constexpr COLORREF kInk = RGB(250, 240, 230);
constexpr COLORREF kBack = RGB(0, 128, 255);

class TextCanvas : public ::testing::Test {
  protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 48;

    void SetUp() override {
        dc = CreateCompatibleDC(HDC{});
        ASSERT_TRUE(dc);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        ASSERT_TRUE(bitmap);
        previous = SelectObject(dc, bitmap);
        Clear();
        SetTextColor(dc, kInk);
        SetBkColor(dc, kBack);
    }

    void TearDown() override {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    void Clear() {
        HBRUSH paper = CreateSolidBrush(kPaper);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, paper);
        DeleteObject(paper);
    }

    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
        }
        return pixels;
    }

    // The smallest rectangle holding every pixel of the colour; empty when there is none.
    RECT BoundsOf(COLORREF colour) const {
        RECT box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (GetPixel(dc, x, y) != colour) continue;
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box.left < box.right ? box : RECT{};
    }

    int Count(COLORREF colour) const {
        int n = 0;
        for (COLORREF c : Pixels()) n += c == colour;
        return n;
    }

    static int Width(const char* text, HDC in) {
        return LOWORD(GetTextExtent(in, text, static_cast<int>(std::strlen(text))));
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// Rectangles as tuples, so that expectations compare and print them.
inline std::tuple<int, int, int, int> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace vok::test
