// The sources under content/ and the members of the built archives:
// line ends, names, and which members each archive holds.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/content_fixture.h"

namespace {

namespace fs = std::filesystem;

// Build files of the content folder, which are not shipped.
bool is_build_file(const fs::path& p)
{
    // The extension match is case-sensitive. CMakeLists.txt is matched by its whole name, so any
    // other .txt file still counts as shipped.
    const std::string ext = p.extension().string();
    return p.filename() == "CMakeLists.txt" || ext == ".cpp" || ext == ".h" || ext == ".cmake";
}

// Collects the regular files at any depth below the source folder, less the build files; the line
// end test and the name test both walk this list.
std::vector<fs::path> shipped_text_files()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(content_source_dir()))
        if (entry.is_regular_file() && !is_build_file(entry.path()))
            files.push_back(entry.path());
    // The directory iterator promises no order, so sorting keeps failures in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Folds member names to upper case so that the archive tests can look them up whatever case the
// archive stores. Names differing only in case become one entry, so a count is 0 or 1 and says
// nothing of duplicates.
std::set<std::string> upper_names(const std::vector<wpr_member>& members)
{
    std::set<std::string> names;
    for (const wpr_member& m : members) {
        std::string n = m.name;
        // std::toupper is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::toupper(c); });
        names.insert(n);
    }
    return names;
}

TEST(content_sources, every_text_file_is_non_empty_with_cr_lf_line_ends)
{
    const std::vector<fs::path> files = shipped_text_files();
    // A nearly empty source folder stops the test here instead of passing with little or nothing
    // checked.
    ASSERT_GE(files.size(), 20u);
    for (const fs::path& p : files) {
        SCOPED_TRACE(p.string());
        // Binary mode keeps text translation from altering the CR and LF bytes under test.
        std::ifstream in(p, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        // The size is tested first because size() - 2 would wrap around for a one-byte file.
        EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            << "last line ends without CR LF";
        // Both halves of a pair are checked, and each stray byte is reported without stopping. In
        // "a\r\n" the CR at 1 sees the LF at 2 and the LF sees the CR, so nothing is reported; in
        // "a\n" the LF at 1 follows 'a' and is reported at byte 1.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                ADD_FAILURE() << "LF without CR at byte " << i;
            if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
                ADD_FAILURE() << "CR without LF at byte " << i;
        }
    }
}

TEST(content_sources, every_shipped_name_is_a_dos_name)
{
    for (const fs::path& p : shipped_text_files())
        EXPECT_TRUE(is_dos_name(p.filename().string())) << p;
    for (const char* archive : {"main.wpr", "world0.wpr"})
        for (const wpr_member& m : archive_members(archive))
            EXPECT_TRUE(is_dos_name(m.name)) << archive << ": " << m.name;
}

TEST(content_sources, dos_name_rule)
{
    // The rows sit on the edges of the rule: a base of eight characters passes (CRITTERZ) and nine
    // fails (level001m), an extension of three passes and four fails (RATS). Either case and a
    // missing extension are accepted; an empty base, a second dot or a space is not.
    const struct {
        const char* name;
        bool dos;
    } cases[] = {
        {"HALL.RAT", true},     {"level001.txl", true},   {"abc", true},
        {"CRITTERZ.KIP", true}, {"level001m.pal", false}, {"HALL.RATS", false},
        {".RAT", false},        {"A.B.C", false},         {"A B.RAT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_dos_name(c.name), c.dos) << c.name;
}

TEST(content_archives, main_archive_holds_the_hud_art_and_the_shared_objects)
{
    const std::set<std::string> names = upper_names(archive_members("main.wpr"));
    for (const char* art :
         {"ABC", "ABC24", "ICONFNT2", "BACKTILE", "SCOREFR", "TFRAME", "HEALTHFR", "LUNG0", "LUNG1", "LUNG2",
          "LUNG3", "CHECK", "LEFTFR", "TOPFR", "CORNFR", "HEALTH2", "PBAR", "HAT", "STAR"})
        EXPECT_EQ(names.count(std::string(art) + ".BMP"), 1u) << art;
    EXPECT_EQ(names.count("CRATE.OAT"), 1u);
    EXPECT_EQ(names.count("CRATE.VRX"), 1u);
}

TEST(content_archives, world_archive_holds_the_level_its_rooms_textures_and_models)
{
    const std::set<std::string> names = upper_names(archive_members("world0.wpr"));
    for (const char* member : {"WORLD0.LEV", "WORLD0.SAT", "WORLD0.TSM", "MAPPAL.PAL", "LEVEL001.TXL",
                               "WORLD0.TAN", "LIFT.VRX", "LIFT.OAT", "CRITTER.VRX", "CRITTER.OAT",
                               "CRITTERZ.KIP", "CRITIDLE.KIP", "CRITWALK.KIP", "HALLS.HDR", "HALLS.MAP"})
        EXPECT_EQ(names.count(member), 1u) << member;
}

// Each level of the worlds is an archive of its own, named as the level,
// which the world list can name.
TEST(content_archives, each_deeper_level_has_an_archive_of_its_own)
{
    const struct {
        const char* archive;
        std::vector<const char*> members;
    } archives[] = {
        {"depths.wpr",
         {"DEPTHS.LEV", "DEPTHS.SAT", "DEPTHS.TSM", "DEPTHS.TAN", "DEPTHS.IDX", "DEEPS.HDR", "DEEPS.MAP",
          "MAPPAL.PAL", "LEVEL001.TXL", "DGATE.VRX", "BRUTE.OAT", "RATWALK.KIP"}},
        {"spire.wpr",
         {"SPIRE.LEV", "SPIRE.SAT", "SPIRE.TSM", "SPIRE.TAN", "SBASE.VRX", "COBRA.OAT", "B2FLY.KIP"}},
        {"grotto.wpr", {"GROTTO.LEV", "GROTTO.SAT", "GROTTO.TSM", "GROTTO.TAN", "G1ENTRY.VRX", "SHARK.OAT"}},
        {"chasm.wpr", {"CHASM.LEV", "CHASM.SAT", "CHASM.TSM", "CHASM.TAN", "C1END.VRX", "FROG.OAT"}},
    };
    for (const auto& a : archives) {
        SCOPED_TRACE(a.archive);
        const std::set<std::string> names = upper_names(archive_members(a.archive));
        for (const char* member : a.members)
            EXPECT_EQ(names.count(member), 1u) << member;
    }
}

TEST(content_archives, world_list_names_an_archive_for_every_level)
{
    std::ifstream in(content_data_dir() + "/vurda.gam", std::ios::binary);
    std::vector<std::string> bases;
    // getline leaves the CR of a CR LF line in place, but >> treats it as white space: "depths\r"
    // gives "depths", and a line holding only "\r" gives no base and is skipped. Only the first
    // field of a line is used.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string base;
        if (fields >> base)
            bases.push_back(base);
    }
    // The comparison covers order as well as content, so a level added to or moved in the list
    // needs the same change here. A list that cannot be opened leaves bases empty and fails here
    // too.
    EXPECT_EQ(bases, (std::vector<std::string>{DEMO_WORLD, "depths", "spire", "world1", "grotto", "chasm"}));
    for (const std::string& base : bases)
        EXPECT_TRUE(fs::exists(content_data_dir() + "/" + base + ".wpr")) << base;
}

}  // namespace
