// The texts a player reads about the special blocks (the help page and the LED messages of
// both skins) call each block by one name.
#include "platform/rtl/textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Read(const char* root, const std::string& relative)
{
    const char* dir = std::getenv(root);
    return rtl::LoadFileBytes(std::string(dir ? dir : ".") + "/" + relative);
}

TEST(ShippedTexts, EachSpecialBlockHasOneName)
{
    const std::string help = Read("SYPANO_BIN_DIR", "docs/sypano.html");
    const std::string messages = Read("SYPANO_SOURCE_DIR", "assets/skintexts/new.txt") +
                                 Read("SYPANO_SOURCE_DIR", "assets/skintexts/noc.txt");
    // The name every text uses, and the other names they once used.
    const struct {
        const char* name;
        const char* lowerCase;
        std::vector<const char*> retired;
    } blocks[] = {
        {"Čistič koše", "čistič koše", {"Vysavač", "vysavač"}},
        {"Žrout", "žrout", {"Požírač", "požírač"}},
        {"Zpomalení", "zpomalení", {"Zpomalovač", "zpomalovač"}},
        {"Život navíc", "život navíc", {"Srdíčk", "srdíčk"}},
    };
    for (const auto& block : blocks) {
        for (const std::string* text : {&help, &messages}) {
            const char* where = text == &help ? "help page" : "LED messages";
            EXPECT_TRUE(text->find(block.name) != std::string::npos || text->find(block.lowerCase) != std::string::npos)
                << where << " lacks " << block.name;
            for (const char* old : block.retired)
                EXPECT_EQ(text->find(old), std::string::npos) << where << " still says " << old;
        }
    }
}

} // namespace
