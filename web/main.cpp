// The page's launcher: what the page calls to run the program once (Start runs "/s", Settings
// "/c"), to hand it input and settings, and to pull its sound. One run per module instance, as
// a process runs the program once; the page makes a new instance for each run.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/web/dom_input.h"
#include "host/web/web_host.h"
#include "platform/module.h"
#include "platform/os/file.h"
#include "platform/os/folder.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "platform/win16.h"
#include "resources/resource_image.h"

// clang-format off
EM_JS(void, vok_page_ended, (int code), { Module.page.ended(code); });
// clang-format on

namespace {

constexpr const char* kSettingsFolder = "/settings";

vok::host::Picture PictureFromRgba(const std::uint8_t* rgba, int width, int height) {
    vok::host::Picture picture;
    if (rgba == nullptr || width <= 0 || height <= 0) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        picture.pixels[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return picture;
}

}  // namespace

extern "C" {

// A settings file the page kept from an earlier visit, put in the settings folder before the run.
EMSCRIPTEN_KEEPALIVE int vok_keep_file(const char* name, const char* bytes, int size) {
    const std::string file = std::string(kSettingsFolder) + "/" + name;
    return vok::os::MakeFolders(kSettingsFolder) &&
           vok::os::ReplaceFile(file, std::string_view(bytes, static_cast<std::size_t>(size)),
                                vok::os::Permissions{});
}

// Runs the program on a screen of width x height with the desktop picture given (RGBA rows;
// null for the built-in one); the pointer at (x, y) when pointer is set. The page hears the
// exit code through its ended() as the run ends.
EMSCRIPTEN_KEEPALIVE int vok_run(const char* commandLine, int width, int height,
                                 const std::uint8_t* desktop, int desktopWidth, int desktopHeight,
                                 int pointer, int x, int y) {
    vok::web::WebConfig config;
    config.width = width;
    config.height = height;
    config.desktop = PictureFromRgba(desktop, desktopWidth, desktopHeight);
    config.settingsFolder = kSettingsFolder;
    config.pointerKnown = pointer != 0;
    config.pointer = {x, y};
    vok::web::WebHost host(std::move(config));
    vok::web::SetCurrentWebHost(&host);
    vok::profile::SetSettingsFolder(kSettingsFolder);

    const auto image = vok::resources::Image();
    const HINSTANCE instance = vok::kernel::RegisterModule(image.data(), image.size());
    int result = 2;
    if (instance && vok::platform::Start(&host)) {
        std::vector<char> line(commandLine,
                               commandLine + std::char_traits<char>::length(commandLine));
        line.push_back('\0');
        // A page runs one copy at a time: there is never a previous instance.
        result = WinMain(instance, HINSTANCE{}, line.data(), SW_SHOWNORMAL);
        vok::platform::PresentNow();
        vok::platform::Stop();
    }
    if (instance) vok::kernel::UnregisterModule(instance);
    vok::web::SetCurrentWebHost(nullptr);
    vok_page_ended(result);
    return result;
}

// A mouse event at (x, y) on the screen: kind 0 move, 1 button down, 2 button up, with the DOM
// button number.
EMSCRIPTEN_KEEPALIVE void vok_mouse(int kind, int x, int y, int domButton) {
    vok::web::WebHost* host = vok::web::CurrentWebHost();
    if (host == nullptr) return;
    vok::host::Event e;
    e.x = x;
    e.y = y;
    using Type = vok::host::Event::Type;
    e.type = kind == 0 ? Type::MouseMove : kind == 1 ? Type::ButtonDown : Type::ButtonUp;
    if (kind != 0 && !vok::web::MouseButtonOf(domButton, &e.button)) return;
    host->Push(e);
}

// A DOM key event; 1 when it gave the platform something, so the page keeps it from the browser.
EMSCRIPTEN_KEEPALIVE int vok_key(const char* code, const char* key, int down, int alt, int shift,
                                 int ctrl) {
    vok::web::WebHost* host = vok::web::CurrentWebHost();
    if (host == nullptr) return 0;
    const auto events =
        vok::web::KeyEvents({code, key, down != 0, alt != 0, shift != 0, ctrl != 0});
    for (const vok::host::Event& e : events) host->Push(e);
    return events.empty() ? 0 : 1;
}

// The page asks the program to end (the page is left).
EMSCRIPTEN_KEEPALIVE void vok_close() {
    vok::web::WebHost* host = vok::web::CurrentWebHost();
    if (host == nullptr) return;
    vok::host::Event e;
    e.type = vok::host::Event::Type::Close;
    host->Push(e);
}

// The page's audio pulls the sound device: frames of mono 16-bit PCM at rate.
EMSCRIPTEN_KEEPALIVE void vok_audio(std::int16_t* out, int frames, int rate) {
    vok::mixer::Render(out, frames, rate);
}

}  // extern "C"
