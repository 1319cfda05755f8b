/*
 * Tests the Unicode character set type: membership of single code points and of whole UTF-8 texts,
 * unions, ranges, how malformed UTF-8 is read, and removal of members from text. Texts are decoded
 * into code points before they are tested, so a set of code points also answers for multi-byte
 * characters.
 */
#include <gtest/gtest.h>

#include "platform/CharacterSet.h"

using platform::CharacterSet;

TEST(CharacterSet, ControlCharactersAreTheUnicodeCcCategory) {
  const CharacterSet controls = CharacterSet::controlCharacterSet();
  // C0 controls, DEL and the C1 block are all members; 0x85 counts as a control even though it
  // also breaks lines.
  for (char32_t c : {0x00u, 0x09u, 0x0Au, 0x1Fu, 0x7Fu, 0x85u, 0x9Fu})
    EXPECT_TRUE(controls.characterIsMember(c)) << std::hex << unsigned(c);
  // Space, tilde, no-break space, line separator, byte order mark and U+FFFD are not in the Cc
  // category.
  for (char32_t c : {0x20u, 0x7Eu, 0xA0u, 0x2028u, 0xFEFFu, 0xFFFDu})
    EXPECT_FALSE(controls.characterIsMember(c)) << std::hex << unsigned(c);
  EXPECT_TRUE(controls.containsAnyCharacterOf("ab\tc"));
  EXPECT_TRUE(controls.containsAnyCharacterOf("a\u0085"));
  // Multi-byte CJK characters and a plain space contain no control.
  EXPECT_FALSE(controls.containsAnyCharacterOf("日本語 text"));
}

TEST(CharacterSet, MembershipOfTextsAndUnions) {
  const CharacterSet digits = CharacterSet::characterSetWithCharactersInString("0123456789");
  const CharacterSet kana = CharacterSet::characterSetWithRange(U'ぁ', U'ゖ');
  const CharacterSet both = digits.unionWith(kana);
  EXPECT_TRUE(digits.containsAllCharactersOf("0815"));
  // An empty text vacuously contains only members.
  EXPECT_TRUE(digits.containsAllCharactersOf(""));
  EXPECT_FALSE(digits.containsAllCharactersOf("08a15"));
  EXPECT_TRUE(both.containsAllCharactersOf("3あい"));
  EXPECT_FALSE(both.containsAllCharactersOf("3アイ"));
  // Ranges merge whatever order they come in.
  EXPECT_EQ(CharacterSet::characterSetWithCharactersInString("cab"),
            CharacterSet::characterSetWithRange('a', 'c'));
  // Reversed bounds give the empty set; they are not swapped.
  EXPECT_EQ(CharacterSet::characterSetWithRange(5, 4), CharacterSet());
  // An upper bound past the Unicode maximum is clipped at 0x10FFFF, so 0x110000 never becomes a
  // member.
  EXPECT_TRUE(CharacterSet::characterSetWithRange(0x10FFFF, 0xFFFFFFFF).characterIsMember(0x10FFFF));
  EXPECT_FALSE(CharacterSet::characterSetWithRange(0x10FFFF, 0xFFFFFFFF).characterIsMember(0x110000));
}

TEST(CharacterSet, InvalidBytesAreReplacementCharacters) {
  const CharacterSet ascii = CharacterSet::characterSetWithRange(0, 0x7F);
  // Each malformed sequence below is read as U+FFFD, which lies outside ASCII.
  EXPECT_FALSE(ascii.containsAllCharactersOf("a\xFF"));
  EXPECT_FALSE(ascii.containsAllCharactersOf("a\xC3"));         // cut short
  EXPECT_FALSE(ascii.containsAllCharactersOf("\xC0\xAF"));      // overlong "/"
  EXPECT_FALSE(ascii.containsAllCharactersOf("\xED\xA0\x80"));  // a surrogate
  // Two stray bytes become two U+FFFD characters, and both are in this one-character set.
  EXPECT_TRUE(CharacterSet::characterSetWithRange(0xFFFD, 0xFFFD).containsAllCharactersOf("\xFF\xFE"));
}

TEST(CharacterSet, WhiteSpaceIsRemovedButLineBreaksStay) {
  const CharacterSet space = CharacterSet::whitespaceCharacterSet();
  // Space, tab, U+3000 and U+00A0 are removed wherever they occur, but the newline is not a member
  // and stays.
  EXPECT_EQ(space.removingMembersFrom(" 1,\t2\u3000-\u00A03\n4 "), "1,2-3\n4");
  // Non-members are copied as their original bytes, so the stray 0xFF survives as is, not as an
  // encoded U+FFFD. The literal is split because "\xFFb" would read b as a further hex digit.
  EXPECT_EQ(space.removingMembersFrom("a\xFF b"),
            "a\xFF"
            "b");
}
