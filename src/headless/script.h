// Key scripts: the keys a headless run types, written as text.
//   literal characters (UTF-8 is taken as code page 437), \r or a newline for Enter,
//   \t Tab, \\ and \{ for themselves, and names in braces: {Up} {F1} {Ctrl-Left}
//   {Alt-X} {Esc} {Ins} {Break} {Pause} {Ctrl-C} {Idle N} {Later} {Code N} ...
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace tc {

struct ScriptItem {
    enum class Kind { Key, Idle, Later };
    Kind kind = Kind::Key;
    Key key{};
    int idlePolls = 0;  // Idle: this many non-waiting polls find no key
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws ScriptError for an unknown name or a malformed escape.
std::vector<ScriptItem> parseScript(std::string_view script);

}  // namespace tc
