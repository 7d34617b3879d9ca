// The key poll and line entry.
#include <string>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/number_entry.h"

namespace tc {

namespace {
std::string keyText(Key k) {
    if (k.kind == Key::Kind::Extended) return std::string{'\0', static_cast<char>(k.code)};
    return std::string(1, static_cast<char>(k.code));
}
}  // namespace

void Console::holdForPause() {
    // Pause holds the program until the next key, which is not passed on.
    for (;;) {
        const Key k = device_.waitKey(screen_, WaitKind::AnyKey);
        if (k.kind == Key::Kind::Break) throw BreakSignal{};
        if (k.kind != Key::Kind::Pause) return;
    }
}

Key Console::nextKey(WaitKind kind) {
    for (;;) {
        const Key k = device_.waitKey(screen_, kind);
        if (k.kind == Key::Kind::Break) throw BreakSignal{};
        if (k.kind == Key::Kind::Pause) {
            holdForPause();
            continue;
        }
        return k;
    }
}

std::string Console::inkey() {
    step();
    device_.present(screen_);
    for (;;) {
        const std::optional<Key> k = device_.pollKey(screen_);
        if (!k) return {};
        if (k->kind == Key::Kind::Break) throw BreakSignal{};
        if (k->kind == Key::Kind::Pause) {
            holdForPause();
            continue;
        }
        return keyText(*k);
    }
}

std::string Console::waitKey() {
    step();
    device_.present(screen_);
    return keyText(nextKey(WaitKind::KeyPoll));
}

template <typename Parse>
auto Console::lineEntry(std::string_view prompt, bool questionMark, Parse parse) {
    step();
    for (;;) {
        // The prompt is written as plain characters: no fit rule.
        for (char ch : prompt) writeChar(static_cast<std::uint8_t>(ch));
        if (questionMark) {
            writeChar('?');
            writeChar(' ');
        }
        const std::string entry = editLine();
        lineEnd();
        auto result = parse(entry);
        if (result.ok) return result.value;
        if (!result.message.empty()) {
            lineEnd();
            for (char ch : result.message) writeChar(static_cast<std::uint8_t>(ch));
        }
        lineEnd();
        for (char ch : std::string_view{"Redo from start"})
            writeChar(static_cast<std::uint8_t>(ch));
        lineEnd();
    }
}

namespace {
template <typename T>
struct Parsed {
    bool ok = false;
    T value{};
    std::string message;
};
}  // namespace

float Console::inputNumber(std::string_view prompt, bool questionMark) {
    return lineEntry(prompt, questionMark, [](const std::string& entry) {
        const NumberEntry n = readNumberEntry(entry);
        Parsed<float> p;
        switch (n.status) {
            case NumberEntry::Status::Ok:
                p.ok = true;
                p.value = n.value;
                break;
            case NumberEntry::Status::Bad:
                break;
            case NumberEntry::Status::Overflow:
                p.message = "Overflow";
                break;
            case NumberEntry::Status::TypeMismatch:
                p.message = "Type mismatch";
                break;
        }
        return p;
    });
}

std::string Console::inputText(std::string_view prompt, bool questionMark) {
    return lineEntry(prompt, questionMark, [](const std::string& entry) {
        Parsed<std::string> p;
        if (auto text = readTextEntry(entry)) {
            p.ok = true;
            p.value = std::move(*text);
        }
        return p;
    });
}

std::string Console::editLine() {
    LineEditor editor(*this);
    return editor.run();
}

}  // namespace tc
