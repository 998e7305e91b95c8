#include "operations/fuse_radio_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(FuseRadioTexts, EachByteKeepsItsOwnText)
{
    FuseRadioTexts texts;
    EXPECT_EQ(texts.Shown(), "");
    // A text typed before any byte was chosen goes to the first one chosen.
    EXPECT_EQ(texts.Choose("hfuse", "11011001"), "11011001");
    EXPECT_EQ(texts.Choose("lfuse", "11011001"), ""); // nothing of its own yet
    EXPECT_EQ(texts.Choose("hfuse", "01100010"), "11011001");
    EXPECT_EQ(texts.Choose("lfuse", "11011001"), "01100010");
    EXPECT_EQ(texts.Shown(), "lfuse");
    // Choosing the byte shown keeps the box as it is.
    EXPECT_EQ(texts.Choose("lfuse", "edited"), "edited");
    EXPECT_EQ(texts.Choose("efuse", "edited"), "");
    EXPECT_EQ(texts.Choose("lfuse", ""), "edited");
}

TEST(FuseRadioTexts, AReadLandsUnderTheByteReadWhateverIsShown)
{
    FuseRadioTexts texts;
    texts.Choose("hfuse", "");
    texts.StartRead("hfuse", "ATmega328P", false);
    texts.Choose("lfuse", "");                  // switched while the read runs
    EXPECT_FALSE(texts.FinishRead("11011001")); // not for the box shown
    EXPECT_EQ(texts.Choose("hfuse", "typed into lfuse"), "11011001");
    EXPECT_EQ(texts.Choose("lfuse", "11011001"), "typed into lfuse");

    texts.StartRead("lfuse", "ATmega328P", false);
    EXPECT_TRUE(texts.FinishRead("11100010"));
    // With no read started, the text belongs to the byte shown.
    EXPECT_TRUE(texts.FinishRead("00000000"));
    EXPECT_EQ(texts.Choose("hfuse", "00000000"), "11011001");
    EXPECT_EQ(texts.Choose("lfuse", "11011001"), "00000000");
}

TEST(FuseRadioTexts, TheLastValueReadFromTheChipPerPartAndByte)
{
    FuseRadioTexts texts;
    texts.Choose("lfuse", "");
    EXPECT_EQ(texts.LastRead("ATmega328P", "lfuse"), std::nullopt);
    texts.StartRead("lfuse", "ATmega328P", false);
    texts.FinishRead("11100010");
    EXPECT_EQ(texts.LastRead("ATmega328P", "lfuse"), std::optional<std::uint8_t>(0xE2));
    EXPECT_EQ(texts.LastRead("ATmega328P", "hfuse"), std::nullopt);
    EXPECT_EQ(texts.LastRead("ATmega168", "lfuse"), std::nullopt);
    EXPECT_FALSE(texts.ShowsBootloaderRead("11100010"));

    // A bootloader's answer is shown, marked, and is no value of the chip.
    texts.StartRead("lfuse", "ATmega328P", true);
    EXPECT_TRUE(texts.FinishRead("00000000"));
    EXPECT_TRUE(texts.ShowsBootloaderRead("00000000"));
    EXPECT_FALSE(texts.ShowsBootloaderRead("00000001")); // edited since
    EXPECT_EQ(texts.LastRead("ATmega328P", "lfuse"), std::optional<std::uint8_t>(0xE2));
    // The mark goes with the text: another byte shows none, and the text
    // edited and left no longer has it.
    texts.Choose("hfuse", "00000001");
    EXPECT_FALSE(texts.ShowsBootloaderRead(""));
    EXPECT_EQ(texts.Choose("lfuse", ""), "00000001");
    EXPECT_FALSE(texts.ShowsBootloaderRead("00000001"));
}

} // namespace
