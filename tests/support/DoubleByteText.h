#pragma once

#include <string>

// Text in code page 936, where a trail byte can look like a lead byte: only a walk from the
// start of a string tells where its characters begin.

// 中: "\xD6\xD0" in code page 936; its second byte is also a lead byte.
inline const std::string ZhongAnsi = "\xD6\xD0";
inline const std::string ZhongUtf8 = "\xE4\xB8\xAD";

inline std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// "a" and fifteen 中 are 31 bytes whose 30th byte starts a character: a 30-byte field keeps
// "a" and fourteen of them, 29 bytes.
inline const std::string OverlongTitleUtf8 = "a" + Repeated(ZhongUtf8, 15);
inline const std::string OverlongTitleAnsi = "a" + Repeated(ZhongAnsi, 15);
inline const std::string OverlongTitleCutAnsi = "a" + Repeated(ZhongAnsi, 14);
