// WinText: the program's UTF-8 strings as the UTF-16 text Windows' wide calls take, and back.
// Lengths are in code units; invalid input is replaced, never refused.
#pragma once

#include <string>

namespace quillfin::win {

class WinText {
public:
    static std::wstring wide(const std::string& utf8);
    static std::string utf8(const std::wstring& wide);
};

}  // namespace quillfin::win
