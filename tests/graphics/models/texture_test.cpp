// The level palette, the texture list with mip chains, and texture animation.
#include <cstdio>

#include "graphics/models/vrx_tokenizer.h"
#include "graphics/models/models_state.h"
#include "graphics/textures/texture_set.h"
#include "tests/graphics/models/model_fixture.h"

namespace {

palette_colours grey_palette()
{
    palette_colours p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)};
    return p;
}

txl_texture texture(const std::string& name, int log2, uint8_t fill)
{
    int side = 1 << log2;
    return {name, log2, std::vector<uint8_t>(static_cast<size_t>(side * side), fill)};
}

class texture_test : public model_test {
protected:
    void write_level(const std::string& level, const std::vector<txl_texture>& textures)
    {
        pal_write(level + "m.pal", grey_palette());
        txl_write(level + ".txl", textures, grey_palette());
    }
};

TEST_F(texture_test, palette_and_textures_load_with_their_mip_chains)
{
    txl_texture wall = texture("WALL", 2, 10);
    wall.texels[15] = 255;  // the only key texel is the last of the top level
    txl_texture floor = texture("FLOOR", 1, 20);
    write_level("lvl1", {wall, floor});
    textures_read("lvl1");

    EXPECT_EQ(textures.palette[3][0], 252);  // stored blue, green, red
    EXPECT_EQ(textures.palette[3][2], 3);
    ASSERT_EQ(textures.store.count, 2);
    EXPECT_EQ(textures.store.names[0], "WALL");
    EXPECT_EQ(textures.store.headers[1] & 31, 1u);
    EXPECT_EQ(textures.store.has_key[0], 1);
    EXPECT_EQ(textures.store.has_key[1], 0);
    EXPECT_EQ(textures.store.block.size(), 21u + 5u);
    std::vector<uint8_t> chain = txl_mip_chain(wall, grey_palette());
    EXPECT_EQ(std::vector<uint8_t>(textures.store.pixels[0], textures.store.pixels[0] + 21), chain);
    EXPECT_EQ(textures.store.pixels[1], textures.store.pixels[0] + 21);
    EXPECT_EQ(texture_find("FLOOR"), 1);
    EXPECT_EQ(texture_find("floor"), -1);
    EXPECT_STREQ(texture_name_of_data(textures.store.pixels[1]), "FLOOR");
    EXPECT_EQ(texture_name_of_data(textures.store.pixels[1] + 1), nullptr);

    texture_table_init();
    EXPECT_EQ(textures.table[0].size, 4);
    EXPECT_EQ(textures.table[0].flags, TEXTURE_COLOUR_KEY);
    EXPECT_EQ(textures.table[1].pixels, textures.store.pixels[1]);
}

TEST_F(texture_test, mip_levels_average_in_rgb_and_take_the_nearest_entry)
{
    palette_colours p{};
    p[1] = {200, 0, 0};
    p[2] = {100, 0, 0};
    p[3] = {0, 0, 200};
    txl_texture t{"MIX", 1, {1, 1, 0, 0}};  // average (100, 0, 0)
    EXPECT_EQ(txl_mip_chain(t, p), (std::vector<uint8_t>{1, 1, 0, 0, 2}));
    EXPECT_EQ(palette_nearest(p, 0, 0, 180), 3);
}

TEST_F(texture_test, a_texture_list_holds_at_most_299_textures)
{
    std::vector<txl_texture> many(299, texture("T", 0, 1));
    write_level("lvl299", many);
    textures_read("lvl299");
    EXPECT_EQ(textures.store.count, 299);
    many.push_back(texture("LAST", 0, 1));
    write_level("lvl300", many);
    // The list is binary: its fault names the file, at no line.
    EXPECT_FATAL(textures_read("lvl300"), "ERROR\nTexture overflow\nfile lvl300.txl");
}

TEST_F(texture_test, palette_and_list_failures_are_fatal)
{
    EXPECT_FATAL(textures_read("nolevel"), "ERROR: nolevelm.pal and mappal.pal not found");
    // A palette's first line is its header; its faults name the palette
    // that was read, the level's own or the shared one.
    asset_file_write("badpalm.pal", "PALETTE 256\r\n");
    EXPECT_FATAL(textures_read("badpal"), "ERROR\nMapping palette not found.\nfile badpalm.pal line 1");
    asset_file_write("emptym.pal", "");
    EXPECT_FATAL(textures_read("empty"), "ERROR\nMapping palette not found.\nfile emptym.pal");
    asset_file_write("shortm.pal", "PAL 255\r\n");
    EXPECT_FATAL(textures_read("short"),
                 "ERROR\nDisagreement in the number of colors.\nfile shortm.pal line 1");
    asset_file_write("mappal.pal", "PAL 16\r\n");
    EXPECT_FATAL(textures_read("nolevel"),
                 "ERROR\nDisagreement in the number of colors.\nfile mappal.pal line 1");
    pal_write("notxlm.pal", grey_palette());
    EXPECT_FATAL(textures_read("notxl"), "ERROR: notxl.txl not found");
    pal_write("cutm.pal", grey_palette());
    asset_file_write("cut.txl", std::string("CUT\0\0\0\0\0", 8) + std::string("\x02\0\0\0", 4) + "12345");
    EXPECT_FATAL(textures_read("cut"), "ERROR: texture CUT in cut.txl is cut short");
    // Records that claim more texels than the file holds are refused
    // before the block for all of them (here 299 x 22 MB) is made.
    pal_write("bigm.pal", grey_palette());
    std::string big;
    for (int i = 0; i < 299; ++i)
        big += std::string("BIG\0\0\0\0\0", 8) + std::string("\x0c\0\0\0", 4);
    asset_file_write("big.txl", big);
    EXPECT_FATAL(textures_read("big"), "ERROR: texture BIG in big.txl is cut short");
    pal_write("hugem.pal", grey_palette());
    asset_file_write("huge.txl", std::string("HUGE\0\0\0\0", 8) + std::string("\x14\0\0\0", 4));
    EXPECT_FATAL(textures_read("huge"), "ERROR: texture HUGE in huge.txl is too large");
    // The shared palette stands in for a level's own.
    pal_write("mappal.pal", grey_palette());
    txl_write("shared.txl", {texture("A", 0, 1)}, grey_palette());
    textures_read("shared");
    std::remove("mappal.pal");
    EXPECT_EQ(textures.store.count, 1);
}

// A palette cut short is refused with the file and the line of the first
// entry it lacks, never read with the missing entries black.
TEST_F(texture_test, a_palette_cut_short_names_its_file_and_line)
{
    const std::string whole = pal_text(grey_palette());
    // The offset where the line of entry i begins (line i + 2 of the file).
    auto entry_start = [&](int i) {
        size_t at = whole.find('\n') + 1;
        for (int k = 0; k < i; ++k)
            at = whole.find('\n', at) + 1;
        return at;
    };
    struct cut_case {
        const char* level;  // the palette is "<level>m.pal", or mappal.pal when null
        size_t length;
        const char* message;
    } cuts[] = {
        {"head", entry_start(0), "ERROR: palette entry 0 missing\nfile headm.pal line 2"},
        {"half", entry_start(173), "ERROR: palette entry 173 missing\nfile halfm.pal line 175"},
        {"midline", entry_start(173) + 4, "ERROR: palette entry 173 missing\nfile midlinem.pal line 175"},
        {"last", entry_start(255), "ERROR: palette entry 255 missing\nfile lastm.pal line 257"},
        {nullptr, entry_start(100), "ERROR: palette entry 100 missing\nfile mappal.pal line 102"},
    };
    for (const cut_case& c : cuts) {
        SCOPED_TRACE(c.message);
        const std::string level = c.level ? c.level : "shared";
        asset_file_write(c.level ? level + "m.pal" : "mappal.pal", whole.substr(0, c.length));
        txl_write(level + ".txl", {texture("A", 0, 1)}, grey_palette());
        EXPECT_FATAL(textures_read(level.c_str()), c.message);
    }
    std::remove("mappal.pal");
}

// A palette line is one line however long: longer than 255 characters it
// is refused at its own line, never read as the next entries; a NUL byte
// would cut it and is refused too.
TEST_F(texture_test, a_long_palette_line_is_one_line)
{
    const std::string whole = pal_text(grey_palette());
    const size_t entry_3 = [&] {
        size_t at = 0;
        for (int k = 0; k < 4; ++k)
            at = whole.find('\n', at) + 1;
        return at;
    }();
    const struct {
        const char* level;
        std::string text;
        std::string message;
    } rows[] = {
        {"longhead", "PAL 256" + std::string(300, ' ') + "\r\n" + whole.substr(whole.find('\n') + 1),
         "ERROR: a line longer than 255 characters\nfile longheadm.pal line 1"},
        {"longentry", whole.substr(0, entry_3) + "9 9 9" + std::string(300, ' ') + whole.substr(entry_3),
         "ERROR: a line longer than 255 characters\nfile longentrym.pal line 5"},
        {"nulentry", whole.substr(0, entry_3) + std::string(1, '\0') + whole.substr(entry_3),
         "ERROR: a NUL byte in the line \"\\x00" + whole.substr(entry_3, whole.find('\r', entry_3) - entry_3) +
             "\"\nfile nulentrym.pal line 5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        asset_file_write(std::string(row.level) + "m.pal", row.text);
        txl_write(std::string(row.level) + ".txl", {texture("A", 0, 1)}, grey_palette());
        EXPECT_FATAL(textures_read(row.level), row.message);
    }
}

class texture_anim_test : public texture_test {
protected:
    void SetUp() override
    {
        texture_test::SetUp();
        write_level("anim", {texture("A", 0, 1), texture("B", 0, 2), texture("C", 0, 3), texture("D", 0, 4)});
        textures_read("anim");
    }
};

TEST_F(texture_anim_test, frames_advance_wrap_and_run_backwards)
{
    tan_write("anim.tan", {{{"A", "B", "C"}, 0.25f}});
    ASSERT_EQ(tan_load("anim"), 1);
    struct step {
        float dt;
        int frame;
    } steps[] = {
        {0.0f, 0}, {0.25f, 1}, {0.25f, 2}, {0.25f, 0}, {-0.125f, 2},
    };
    for (const step& s : steps) {
        tan_animate(s.dt);
        EXPECT_EQ(texture_anim_current(0), s.frame) << "after " << s.dt;
    }
    EXPECT_EQ(texture_anim_current(3), 3);
    texture_set set;
    texture_set_clear(&set);
    texture_set_add(&set, 0);
    texture_set_add(&set, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(texture_set_has(&set, i));
    EXPECT_FALSE(texture_set_has(&set, 4));
}

TEST_F(texture_anim_test, lines_are_read_as_the_format_says)
{
    asset_file_write("anim.tan", "# comment A B ASPEED1\r\n"
                                 " A C ASPEED1\r\n"
                                 "1 A D ASPEED1\r\n"
                                 "A B U+1.5 V-2 ASPEED0.5\r\n"
                                 "B \\\r\nC D ASPEED1\r\n"
                                 "D C\r\n"
                                 "C D ASPEED0\r\n"
                                 "A C ASPEED1\r\n");
    ASSERT_EQ(tan_load("anim"), 1);
    ASSERT_NE(textures.anims[0], nullptr);  // the later A line replaced the first
    EXPECT_EQ(textures.anims[0]->frames, (std::vector<int>{0, 2}));
    ASSERT_NE(textures.anims[1], nullptr);  // continued over two lines
    EXPECT_EQ(textures.anims[1]->frames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(textures.anims[2], nullptr);  // ASPEED 0
    EXPECT_EQ(textures.anims[3], nullptr);  // no ASPEED
    EXPECT_EQ(tan_load("noanim"), 0);
}

TEST_F(texture_anim_test, bad_tokens_are_fatal)
{
    // Each names the file and the line of the bad word.
    asset_file_write("anim.tan", "# scrolling\r\nA B X+1 ASPEED1\r\n");
    EXPECT_FATAL(tan_load("anim"), ".tan error\nfile anim.tan line 2");
    asset_file_write("anim.tan", "A NOPE ASPEED1\r\n");
    EXPECT_FATAL(tan_load("anim"), "TAN:  can't find NOPE\nfile anim.tan line 1");
    asset_file_write("anim.tan", "A B \\\r\nC NOPE ASPEED1\r\n");
    EXPECT_FATAL(tan_load("anim"), "TAN:  can't find NOPE\nfile anim.tan line 2");
    asset_file_write("anim.tan", "A NO\x1b[2JPE ASPEED1\r\n");
    EXPECT_FATAL(tan_load("anim"), "TAN:  can't find NO\\x1b[2JPE\nfile anim.tan line 1");
    // Frame times whose rate would be unbounded; out-of-range numbers read
    // as no number (ASPEED0, the line is ignored).
    asset_file_write("anim.tan", "A B ASPEED1e-40\r\n");
    EXPECT_FATAL(tan_load("anim"), "TAN:  frame time out of range: ASPEED1e-40\nfile anim.tan line 1");
    asset_file_write("anim.tan", "A B ASPEED-0.0009\r\n");
    EXPECT_FATAL(tan_load("anim"), "TAN:  frame time out of range: ASPEED-0.0009\nfile anim.tan line 1");
    asset_file_write("anim.tan", "A B ASPEED1e39\r\nC D ASPEED0.001\r\n");
    ASSERT_EQ(tan_load("anim"), 1);
    EXPECT_EQ(textures.anims[0], nullptr);
    ASSERT_NE(textures.anims[2], nullptr);
    EXPECT_FLOAT_EQ(textures.anims[2]->frames_per_second, 1000.0f);
}

// Every line is read whole: a comment to its end, each line at the number
// an editor shows, and a data line longer than 199 characters refused at
// its own line rather than read as the next ones.
TEST_F(texture_anim_test, a_long_line_is_one_line)
{
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } rows[] = {
        {"a long comment", "# " + std::string(400, 'A') + "\r\nA NOPE ASPEED1\r\n",
         "TAN:  can't find NOPE\nfile anim.tan line 2"},
        {"a long data line", "# frames\r\nA B ASPEED1" + std::string(300, ' ') + "C\r\n",
         "ERROR: a line longer than 199 characters\nfile anim.tan line 2"},
        {"a long continued line", "A B \\\r\nC" + std::string(250, ' ') + "D ASPEED1\r\n",
         "ERROR: a line longer than 199 characters\nfile anim.tan line 2"},
        {"a NUL byte", "A B" + std::string(1, '\0') + " ASPEED1\r\n",
         "ERROR: a NUL byte in the line \"A B\\x00 ASPEED1\"\nfile anim.tan line 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asset_file_write("anim.tan", row.text);
        EXPECT_FATAL(tan_load("anim"), row.message);
    }
    // The longest line the format takes is read as one.
    asset_file_write("anim.tan", "A B ASPEED1" + std::string(188, ' ') + "\r\n");
    ASSERT_EQ(tan_load("anim"), 1);
    ASSERT_NE(textures.anims[0], nullptr);
    EXPECT_EQ(textures.anims[0]->frames, (std::vector<int>{0, 1}));
}

}  // namespace
