// What the system reads from vok.scr itself: the name the Screen Saver Settings page lists
// (string 1), the version resource with the module description, the icon, and the manifest's
// DPI awareness. Read from the built file, as the Settings page reads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

class ScrResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // The build tree's path is a Unix one; Wine's Z: drive holds the whole file system.
        const std::string unixPath = VOK_SCR;
        path_ = L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
        module_ = LoadLibraryExW(path_.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << unixPath;
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    std::string Resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr) return {};
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(bytes, SizeofResource(module_, found));
    }

    std::wstring path_;
    HMODULE module_ = nullptr;
};

TEST_F(ScrResources, TheSettingsPageFindsItsNameIconVersionAndManifest) {
    wchar_t name[64] = {};
    ASSERT_GT(LoadStringW(module_, 1, name, 64), 0);
    EXPECT_EQ(std::wstring(name), L"Vok");

    EXPECT_FALSE(Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1)).empty());

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, info.data()));
    wchar_t* description = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    EXPECT_EQ(std::wstring(description), L"SCRNSAVE : Vok");

    const std::string manifest = Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << "UTF-8 is not assumed";
}

}  // namespace
