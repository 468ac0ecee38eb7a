/*
 * Checks a word list that numbers its entries and splits file filter strings, and a string list
 * with a cursor that reads as a question mark when it stands on no item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CWvStr.h"

namespace {

std::vector<std::pair<std::u16string, uint64_t>> Words(const CStrWordList& list) {
    std::vector<std::pair<std::u16string, uint64_t>> words;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next)
        words.emplace_back(static_cast<CStrWord*>(o)->GetText(), o->m_id);
    return words;
}

using WordsT = std::vector<std::pair<std::u16string, uint64_t>>;

TEST(CStrWordList, NumbersWordsAndSplitsFilters) {
    CStrWordList list;
    EXPECT_EQ(list.AddWord(u"one", 0), 1);
    // The return value is the running count, not the id. An id of zero or less is replaced by that
    // count, so the third word gets 3, not 41.
    EXPECT_EQ(list.AddWord(u"two", 40), 2);  // an explicit id is kept
    EXPECT_EQ(list.AddWord(u"three", -5), 3);
    EXPECT_EQ(Words(list), (WordsT{{u"one", 1}, {u"two", 40}, {u"three", 3}}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAddedCount(), 0);

    // Only the pattern of each name and pattern pair is kept, minus one leading "*.", so the
    // second pattern keeps its inner "*.". A lone "*" becomes an empty word.
    list.AddFilterExtensions(u"Drawings (*.qdt)|*.qdt|Pictures (*.png;*.jpg)|*.png;*.jpg|All|*||");
    EXPECT_EQ(Words(list), (WordsT{{u"qdt", 1}, {u"png;*.jpg", 2}, {u"", 3}}));
}

TEST(CWvStrList, CursorWalksAndFallsBackToQuestionMark) {
    CWvStrList list;
    EXPECT_FALSE(list.First());
    EXPECT_EQ(std::u16string(list.GetText()), u"?");
    list.Add(new CWvStr(u"a"));
    list.Add(new CWvStr(u"b"));
    EXPECT_TRUE(list.First());
    EXPECT_EQ(std::u16string(list.GetText()), u"a");
    EXPECT_TRUE(list.Next());
    EXPECT_EQ(std::u16string(list.GetText()), u"b");
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(std::u16string(list.GetText()), u"?");
    EXPECT_FALSE(list.Next());
    list.First();
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(std::u16string(list.GetText()), u"?");
}

}  // namespace
