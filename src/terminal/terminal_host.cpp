#include "terminal/terminal_host.h"

#include <string>

namespace tc {

bool envSet(const EnvLookup& env, const char* name) {
    const char* v = env ? env(name) : nullptr;
    return v != nullptr && *v != '\0';
}

namespace {

bool is(const EnvLookup& env, const char* name, std::string_view value) {
    const char* v = env ? env(name) : nullptr;
    return v != nullptr && value == v;
}

std::string_view termOf(const EnvLookup& env) {
    const char* v = env ? env("TERM") : nullptr;
    return v ? v : "";
}

}  // namespace

int xtermVersionOf(const char* value) {
    if (value == nullptr) return 0;
    // "XTerm(379)"; older ones "XTerm-379" and the like: the first number in it.
    const std::string_view v{value};
    const std::size_t digit = v.find_first_of("0123456789");
    if (digit == std::string_view::npos) return 0;
    int n = 0;
    for (std::size_t i = digit; i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100000; ++i) {
        n = n * 10 + (v[i] - '0');
    }
    return n;
}

TerminalKind identifyTerminal(const std::vector<int>& secondary, const EnvLookup& env) {
    if (secondary.empty()) return TerminalKind::Unknown;
    const int kind = secondary[0];
    const int version = secondary.size() > 1 ? secondary[1] : 0;
    const int third = secondary.size() > 2 ? secondary[2] : 0;
    // xterm answers with the model it emulates (41 a VT420, 19 a VT340, ...) and its
    // own version, which XTERM_VERSION names too: a terminal started from xterm has
    // the variable but not the version.
    const int xterm = env ? xtermVersionOf(env("XTERM_VERSION")) : 0;
    if (xterm > 0 && version == xterm) return TerminalKind::Xterm;
    switch (kind) {
        case 84:
            return TerminalKind::Tmux;
        case 83:
            return TerminalKind::Screen;
        case 65:
            return TerminalKind::Vte;
        case 85:
            return TerminalKind::Urxvt;
        case 24:
            if (version == 279) return TerminalKind::Mlterm;
            break;
        case 1:
            if (version == 115) return TerminalKind::Konsole;
            if (version == 4000) return TerminalKind::Kitty;
            if (version == 95 && is(env, "TERM_PROGRAM", "Apple_Terminal")) {
                return TerminalKind::AppleTerminal;
            }
            // foot: 1 ; its version as major, minor, patch in two digits each.
            if (version >= 10000 && termOf(env).starts_with("foot")) return TerminalKind::Foot;
            break;
        case 0:
            if (version == 115) return TerminalKind::QTermWidget;
            if (version == 10 && third == 1 && envSet(env, "WT_SESSION")) {
                return TerminalKind::WindowsTerminal;
            }
            if (third == 1 && version >= 100) return TerminalKind::Alacritty;
            break;
        default:
            break;
    }
    return TerminalKind::Unknown;
}

TerminalTraits traitsOf(TerminalKind kind) {
    //                         double-width lines, 24-bit colour, cursor style,
    //                         blanks beside an image, fallback glyphs shift the row
    switch (kind) {
        case TerminalKind::Xterm:
            return {true, true, false};  // its description says the cursor style
        case TerminalKind::Konsole:
            return {true, true, true, true};
        case TerminalKind::Mlterm:
            return {true, true, false};
        case TerminalKind::AppleTerminal:
            return {true, false, false};
        case TerminalKind::WindowsTerminal:
            return {true, true, false};
        case TerminalKind::Vte:
        case TerminalKind::Kitty:
        case TerminalKind::Alacritty:
        case TerminalKind::Foot:
            return {false, true, true};
        case TerminalKind::Urxvt:
            return {false, true, false};
        case TerminalKind::QTermWidget:
            return {false, false, false, false, true};  // 24-bit colour by COLORTERM
        default:
            return {};
    }
}

std::string_view terminalName(TerminalKind kind) {
    switch (kind) {
        case TerminalKind::Unknown:
            return "unknown";
        case TerminalKind::Xterm:
            return "xterm";
        case TerminalKind::Konsole:
            return "Konsole";
        case TerminalKind::Vte:
            return "VTE";
        case TerminalKind::Kitty:
            return "kitty";
        case TerminalKind::Mlterm:
            return "mlterm";
        case TerminalKind::Urxvt:
            return "urxvt";
        case TerminalKind::Alacritty:
            return "Alacritty";
        case TerminalKind::Foot:
            return "foot";
        case TerminalKind::QTermWidget:
            return "QTermWidget";
        case TerminalKind::WindowsTerminal:
            return "Windows Terminal";
        case TerminalKind::AppleTerminal:
            return "Terminal.app";
        case TerminalKind::Tmux:
            return "tmux";
        case TerminalKind::Screen:
            return "screen";
    }
    return "unknown";
}

}  // namespace tc
