#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MessageText.h"

// The wording table is indexed by the code: a row out of order or a code without its row would
// word the wrong message.
TEST(MessageTextTest, EveryCodeHasItsOwnRowWithANameAndAText) {
    const auto codes = MessageCodes();
    ASSERT_FALSE(codes.empty());
    std::set<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(codes[i]), i);
        const std::string name = MessageCodeName(codes[i]);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_FALSE(MessageText(Message(codes[i])).empty());
    }
}

TEST(MessageTextTest, OutcomeCarriesAValueOrTheMessageOfItsFailure) {
    const Outcome<int> value = 3;
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 3);
    const Outcome<int> failure = Message(MessageCode::FileNotFound, {std::string("a.vyr")});
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(MessageText(failure.error()), "Datei nicht gefunden.");
    const Outcome<void> done;
    EXPECT_TRUE(done.ok());
}
