/*
 * Turns the spelling of a constant in a script into its number. A macro pairs each listed
 * identifier with its own text, so the numbers come from the platform header and are not repeated
 * here. The pairs fill one map, which the lookup function reads and nothing changes once it is
 * built.
 */
#include "tools/vokrc/styles.h"

#include <map>

#include "platform/win16_user.h"

namespace vokrc {
namespace {

// The # operator takes the argument as written, before macro expansion, so VOKRC_STYLE(WS_POPUP)
// gives the key "WS_POPUP" beside its value. Calling it through another macro could expand the
// name first and spoil the key.
#define VOKRC_STYLE(name) \
    { #name, name }

// The map is built on the first call and lives until the program exits, so the reference stays
// valid between calls. A name listed twice would keep its first entry without any error.
const std::map<std::string, std::uint32_t>& Table() {
    static const std::map<std::string, std::uint32_t> table = {
        VOKRC_STYLE(WS_OVERLAPPED),
        VOKRC_STYLE(WS_POPUP),
        VOKRC_STYLE(WS_CHILD),
        VOKRC_STYLE(WS_MINIMIZE),
        VOKRC_STYLE(WS_VISIBLE),
        VOKRC_STYLE(WS_DISABLED),
        VOKRC_STYLE(WS_CLIPSIBLINGS),
        VOKRC_STYLE(WS_CLIPCHILDREN),
        VOKRC_STYLE(WS_MAXIMIZE),
        VOKRC_STYLE(WS_CAPTION),
        VOKRC_STYLE(WS_BORDER),
        VOKRC_STYLE(WS_DLGFRAME),
        VOKRC_STYLE(WS_VSCROLL),
        VOKRC_STYLE(WS_HSCROLL),
        VOKRC_STYLE(WS_SYSMENU),
        VOKRC_STYLE(WS_THICKFRAME),
        VOKRC_STYLE(WS_GROUP),
        VOKRC_STYLE(WS_TABSTOP),
        VOKRC_STYLE(DS_ABSALIGN),
        VOKRC_STYLE(DS_SYSMODAL),
        VOKRC_STYLE(DS_LOCALEDIT),
        VOKRC_STYLE(DS_SETFONT),
        VOKRC_STYLE(DS_MODALFRAME),
        VOKRC_STYLE(DS_NOIDLEMSG),
        VOKRC_STYLE(BS_PUSHBUTTON),
        VOKRC_STYLE(BS_DEFPUSHBUTTON),
        VOKRC_STYLE(BS_CHECKBOX),
        VOKRC_STYLE(BS_AUTOCHECKBOX),
        VOKRC_STYLE(BS_RADIOBUTTON),
        VOKRC_STYLE(BS_3STATE),
        VOKRC_STYLE(BS_AUTO3STATE),
        VOKRC_STYLE(BS_GROUPBOX),
        VOKRC_STYLE(BS_AUTORADIOBUTTON),
        VOKRC_STYLE(BS_LEFTTEXT),
        VOKRC_STYLE(SS_LEFT),
        VOKRC_STYLE(SS_CENTER),
        VOKRC_STYLE(SS_RIGHT),
        VOKRC_STYLE(SS_ICON),
        VOKRC_STYLE(SS_BLACKRECT),
        VOKRC_STYLE(SS_GRAYRECT),
        VOKRC_STYLE(SS_WHITERECT),
        VOKRC_STYLE(SS_BLACKFRAME),
        VOKRC_STYLE(SS_GRAYFRAME),
        VOKRC_STYLE(SS_WHITEFRAME),
        VOKRC_STYLE(SS_SIMPLE),
        VOKRC_STYLE(SS_LEFTNOWORDWRAP),
        VOKRC_STYLE(SS_NOPREFIX),
        VOKRC_STYLE(ES_LEFT),
        VOKRC_STYLE(ES_CENTER),
        VOKRC_STYLE(ES_RIGHT),
        VOKRC_STYLE(ES_MULTILINE),
        VOKRC_STYLE(ES_UPPERCASE),
        VOKRC_STYLE(ES_LOWERCASE),
        VOKRC_STYLE(ES_PASSWORD),
        VOKRC_STYLE(ES_AUTOVSCROLL),
        VOKRC_STYLE(ES_AUTOHSCROLL),
        // The platform's ids of the OK and Cancel buttons, which end a dialog with them.
        VOKRC_STYLE(IDOK),
        VOKRC_STYLE(IDCANCEL),
    };
    return table;
}

#undef VOKRC_STYLE

}  // namespace

// The result is separate from the value because zero is a legitimate style: WS_OVERLAPPED returns
// true and stores 0. value must not be null when the name is found.
bool StyleConstant(const std::string& name, std::uint32_t* value) {
    const auto& table = Table();
    auto it = table.find(name);
    // Matching is exact and case-sensitive, so "ws_popup" ends here, with *value left as the
    // caller had it.
    if (it == table.end()) return false;
    *value = it->second;
    return true;
}

}  // namespace vokrc
