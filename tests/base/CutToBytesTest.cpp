#include "base/CutToBytes.h"

#include "base/AnsiCodePage.h"
#include "support/DoubleByteText.h"

#include <gtest/gtest.h>

#include <string>

using namespace snipora;

namespace {

const std::string& Zhong = ZhongAnsi;

TEST(CutToBytes, NeverSplitsADoubleByteCharacter) {
    AnsiCodePage::ScopedSelection chinese(936);
    const struct {
        std::string text;
        std::size_t n;
        std::string cut;
    } cases[] = {{"", 4, ""},
                 {"abc", 5, "abc"},
                 {"abcdef", 3, "abc"},
                 {Zhong + Zhong, 3, Zhong},
                 {Zhong + Zhong, 4, Zhong + Zhong},
                 {"a" + Zhong, 2, "a"},
                 // Byte 2 is a trail byte that looks like a lead byte: nothing to cut.
                 {Zhong + Zhong, 2, Zhong},
                 {Zhong + "x", 2, Zhong},
                 {OverlongTitleAnsi, 30, OverlongTitleCutAnsi},
                 // A lone lead byte at the very end is kept when it fits.
                 {"ab\x81", 30, "ab\x81"}};
    for (const auto& c : cases)
        EXPECT_EQ(CutToBytes(c.text, c.n), c.cut) << c.text.size() << " bytes cut to " << c.n;
}

TEST(CutToBytes, CutsSingleByteTextAtTheWidth) {
    AnsiCodePage::ScopedSelection western(1252);
    EXPECT_EQ(CutToBytes("\xE9\xE9\xE9", 2), "\xE9\xE9");
}

} // namespace
