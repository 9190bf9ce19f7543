#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Quantities.h"
#include "TestKeys.h"

// The glossary is the one list of names a reader looks up. Every name of the quantity table and
// of the test-key table that a file, a report or a script sees has its row there.
namespace {

std::string Glossary() {
    std::ifstream in(std::string(VYR_SOURCE_DIR) + "/GLOSSARY.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the glossary names `name` in code format, alone or after its object ("`fit.runs_z`").
bool Names(const std::string& glossary, std::string_view name) {
    const std::string closed = std::string(name) + "`";
    for (std::size_t at = glossary.find(closed); at != std::string::npos; at = glossary.find(closed, at + 1))
        if (at > 0 && (glossary[at - 1] == '`' || glossary[at - 1] == '.')) return true;
    return false;
}

}  // namespace

TEST(Glossary, HasARowForEveryNameOfTheTables) {
    const std::string glossary = Glossary();
    ASSERT_FALSE(glossary.empty());
    for (const QuantityInfo& info : QuantityTable()) {
        for (const std::string_view name : {info.jsonKey, info.placeholder, info.intervalPlaceholder}) {
            if (!name.empty()) {
                EXPECT_TRUE(Names(glossary, name)) << name << " (" << info.caption << ")";
            }
        }
    }
    for (const TestKey& k : TestKeys()) {
        EXPECT_TRUE(Names(glossary, k.key)) << "test key " << k.key;
        if (!k.field.empty()) {
            EXPECT_TRUE(Names(glossary, k.field)) << "entry field " << k.field;
        }
    }
    for (const ProbeKey& k : ProbeKeys())
        EXPECT_TRUE(Names(glossary, k.key)) << "probe key " << k.key;
}
