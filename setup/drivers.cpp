// The sound drivers found in the current folder, the driver list file that
// describes them, their default I/O settings and the BLASTER variable.
#include "setup/drivers.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_lines.h"
#include "host/data_files.h"
#include "kits/sound/driver_image.h"
#include "setup/config.h"
#include "setup/setup.h"
#include "setup/texts.h"

// Builds the choice of sound drivers. driver_read_list loads the .dig and .mdi files into
// drivers.files, driver_parse_list turns each section of the list file that names a loaded file
// into a driver_choice, and directive applies the lines under it. Loaded files that no section
// named follow as not suggested, except names beginning with NULL. A choice points at a
// driver_file that drivers.files owns, so the files have to be found before the list is parsed and
// must live as long as the choices.
driver_state drivers;

namespace {

// Characters of a driver list line; a longer line is cut there, the rest
// of it dropped.
constexpr std::size_t LIST_LINE_LIMIT = 79;

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool starts_with_blind(const std::string& line, const char* prefix)
{
    // A prefix given with its blank, such as ".E ", cannot match a bare ".E", since the line's
    // trailing blanks are already gone; the argument after it is therefore not empty.
    return strncasecmp(line.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool equals_blind(const std::string& line, const char* word) { return strcasecmp(line.c_str(), word) == 0; }

// One whole line, however long, its line end (CR LF, LF or CR) dropped
// and cut to `limit` characters; a last line without a line end is read
// too. A NUL byte ends the line's text.
bool read_line(std::FILE* file, std::string& line, std::size_t limit)
{
    if (!text_stream_piece(file, line))
        return false;
    // The cut comes before the trim, so a blank left last by the cut goes too.
    line.resize(std::min({std::strlen(line.c_str()), line.size(), limit}));
    trim_trailing_blanks(line);
    return true;
}

// A line of the driver list.
bool read_list_line(std::FILE* file, std::string& line) { return read_line(file, line, LIST_LINE_LIMIT); }

bool env_set(const std::string& name)
{
    // A variable set to an empty value counts as set; blaster_parse treats an empty BLASTER as
    // missing.
    const char* value = std::getenv(name.c_str());
    return value != nullptr;
}

void set_io(ail_io_parms& io, int address, int irq, int dma8, int dma16)
{
    io.io_address = static_cast<std::int16_t>(address);
    io.irq = static_cast<std::int16_t>(irq);
    io.dma_8_bit = static_cast<std::int16_t>(dma8);
    io.dma_16_bit = static_cast<std::int16_t>(dma16);
}

driver_choice new_choice(driver_file& file)
{
    driver_choice choice;
    choice.file = &file;
    choice.display_name = file.display_name;
    // IO_NOT_SET (-2) stays distinct from the -1 that blaster_parse leaves for an absent letter.
    set_io(choice.default_io, IO_NOT_SET, IO_NOT_SET, IO_NOT_SET, IO_NOT_SET);
    set_io(choice.detected_io, -1, -1, -1, -1);
    return choice;
}

// The first matching branch wins and an unknown line changes nothing. Flags are set here but not
// cleared, so one failed condition among several is enough to lose the suggestion. .NAME and
// .SPECIAL_TEXT read further lines from the file, which driver_parse_list then does not see.
void directive(driver_choice& choice, const std::string& line, std::FILE* file)
{
    blaster_settings blaster;
    // ".E BLASTER" leaves "BLASTER" in rest2, ".NE BLASTER" leaves it in rest3.
    const std::string rest2 = line.size() > 3 ? line.substr(3) : "";
    const std::string rest3 = line.size() > 4 ? line.substr(4) : "";
    if (equals_blind(line, ".HIGH_DMA_PAIRS"))
        choice.flags |= CHOICE_HIGH_DMA_PAIRS;
    else if (starts_with_blind(line, ".E ")) {
        if (!env_set(rest2))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".C ")) {
        if (!text_file_contains(drivers.config_sys_path, rest2))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".A ")) {
        if (!text_file_contains(drivers.autoexec_bat_path, rest2))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".NE ")) {
        if (env_set(rest3))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".NC ")) {
        if (text_file_contains(drivers.config_sys_path, rest3))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".NA ")) {
        // The blank in ".NA " keeps a ".NAME" line out of this branch.
        if (text_file_contains(drivers.autoexec_bat_path, rest3))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".ND"))
        choice.flags |= CHOICE_NOT_SUGGESTED;
    else if (starts_with_blind(line, ".T1")) {
        // A BLASTER value without a T entry counts as type 1 and so passes.
        if (!blaster_parse(blaster) || !(blaster.type == 1 || blaster.type == 3))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".T2")) {
        if (!blaster_parse(blaster) || !(blaster.type == 2 || blaster.type == 4 || blaster.type == 5))
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".T3")) {
        // With .T1 taking 1 and 3 and .T2 taking 2, 4 and 5, types from 1 up are split without
        // overlap; type 0 fits none.
        if (!blaster_parse(blaster) || blaster.type < 6)
            choice.flags |= CHOICE_NOT_SUGGESTED;
    } else if (starts_with_blind(line, ".IOB")) {
        // Without BLASTER, default_io keeps what it had, which is IO_NOT_SET in a fresh choice.
        if (blaster_parse(blaster))
            set_io(choice.default_io, blaster.io_address, blaster.irq, blaster.dma_8_bit, blaster.dma_16_bit);
    } else if (starts_with_blind(line, ".IOD")) {
        ail_io_parms io{};
        const bool listed = driver_default_io(io, *choice.file);
        if (listed)
            choice.default_io = io;
        // An image that lists a configuration of four -1 values needs no I/O settings either, just
        // like one that lists none.
        if (!listed || (io.io_address == -1 && io.irq == -1 && io.dma_8_bit == -1 && io.dma_16_bit == -1))
            choice.flags |= CHOICE_NO_IO;
    } else if (starts_with_blind(line, ".ION"))
        choice.flags |= CHOICE_NO_IO;
    else if (starts_with_blind(line, ".IOA")) {
        // .IOA keeps the address alone and .IOL drops just the 16-bit DMA. Both edit what is
        // there, so in the list they belong after .IOB or .IOD, which overwrite the whole record.
        choice.default_io.irq = choice.default_io.dma_8_bit = choice.default_io.dma_16_bit = -1;
    } else if (starts_with_blind(line, ".IOL"))
        choice.default_io.dma_16_bit = -1;
    else if (equals_blind(line, ".NAME")) {
        std::string name;
        // The next line is taken as it stands, even when it is empty or starts with ';' or '['.
        if (read_list_line(file, name))
            choice.display_name = name.substr(0, DRIVER_DISPLAY_NAME_SIZE);
    } else if (equals_blind(line, ".SPECIAL_TEXT")) {
        choice.help.clear();
        std::string help;
        // The count is tested before reading, so after nine lines nothing more is consumed; a
        // following .END_SPECIAL_TEXT then reaches directive as a line of its own and matches no
        // branch.
        while (static_cast<int>(choice.help.size()) < MAX_HELP_LINES && read_list_line(file, help)) {
            if (equals_blind(help, ".END_SPECIAL_TEXT"))
                break;
            std::string shown = " " + help;
            // Pads or cuts to 76 characters: a 79-character line becomes 80 with its leading blank
            // and loses the last four.
            shown.resize(HELP_LINE_WIDTH, ' ');
            choice.help.push_back(shown);
        }
    }
}

// [FILE.EXT]: the driver file it names, or null (an absent file).
bool section_name(const std::string& line, std::string& name)
{
    // At least one character is needed between the brackets, so "[]" is no header.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']')
        return false;
    name = line.substr(1, line.size() - 2);
    return true;
}

}  // namespace

void trim_trailing_blanks(std::string& line)
{
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
}

std::string setup_find_file(const std::string& name)
{
    const std::string found = host_read_path(name);
    struct stat info;
    // A folder of that name counts as not found.
    return ::stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? found : "";
}

// Adds to drivers.files without clearing it, so the two calls of driver_read_list accumulate; the
// result counts this call's extension alone.
int driver_find_files(const std::string& extension)
{
    std::vector<std::string> names;
    for (const std::string& name : host_folder_entries("")) {
        // A name must be longer than the extension, which also keeps the pointer below from
        // starting before the name.
        if (name.size() <= extension.size() || setup_find_file(name).empty())
            continue;
        if (strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0)
            names.push_back(name);
    }
    for (const std::string& name : names) {
        auto file = std::make_unique<driver_file>();
        file->name = upper(name).substr(0, 255);
        const std::int32_t size = AIL_file_size(name.c_str());
        // A file of unusable size keeps its entry with an empty image and type 0; the later steps
        // test the image size before reading bytes.
        if (size > 0 && static_cast<std::size_t>(size) <= MAX_DRIVER_IMAGE) {
            if (void* data = AIL_file_read(name.c_str(), nullptr)) {
                const auto* bytes = static_cast<const std::uint8_t*>(data);
                file->image.assign(bytes, bytes + size);
                AIL_mem_free_lock(data);
            }
        }
        const std::vector<std::uint8_t>& image = file->image;
        file->display_name = file->name.substr(0, DRIVER_DISPLAY_NAME_SIZE);
        if (image.size() >= 12) {
            // Bytes 8 to 11, lowest first: 01 02 00 00 gives 0x0201. The cast keeps a high top
            // byte from shifting into an int's sign bit.
            const std::uint32_t version = image[8] | (image[9] << 8) | (image[10] << 16) |
                                          (static_cast<std::uint32_t>(image[11]) << 24);
            if (version >= DRIVER_NAMED_VERSION && image.size() > DRIVER_NAME_OFFSET) {
                std::string device;
                // Stops at a NUL, after 60 bytes or at the image's end, so an unterminated name
                // cannot run past it.
                for (std::size_t i = DRIVER_NAME_OFFSET;
                     i < image.size() && i < DRIVER_NAME_OFFSET + 60 && image[i]; ++i)
                    device += static_cast<char>(image[i]);
                file->display_name = device;
            }
        }
        if (image.size() >= 7 && strncasecmp(reinterpret_cast<const char*>(image.data()), "AIL3MDI", 7) == 0)
            file->type = DRIVER_TYPE_MIDI;
        else if (image.size() >= 7 &&
                 strncasecmp(reinterpret_cast<const char*>(image.data()), "AIL3DIG", 7) == 0)
            file->type = DRIVER_TYPE_DIGITAL;
        // Moving the pointer leaves the driver_file at its address, which driver_choice::file
        // relies on when the vector grows.
        drivers.files.push_back(std::move(file));
    }
    return static_cast<int>(names.size());
}

int driver_default_io(ail_io_parms& io, const driver_file& file)
{
    driver_image image;
    std::string error;
    // io is written only on success, so on failure the caller's values stand.
    if (file.image.empty() || !driver_image_parse(file.image.data(), file.image.size(), image, error))
        return 0;
    if (image.io_configurations < 1 || !image.first_io_known)
        return 0;
    io = image.first_io;
    return 1;
}

int blaster_parse(blaster_settings& settings)
{
    // Reset even when BLASTER is missing, so stale values do not survive a 0 result.
    settings = blaster_settings{};
    const char* value = std::getenv("BLASTER");
    if (!value || !*value)
        return 0;
    std::string text = upper(std::string(value).substr(0, 127));
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A letter counts only at the start of a word. "A220 I5 D1 H5 P330 T6" gives address
        // 0x220, IRQ 5, DMA 1 and 5, type 6; the P word is passed over.
        if (i != 0 && text[i - 1] != ' ')
            continue;
        int* target = nullptr;
        int radix = 10;
        switch (text[i]) {
        case 'A': target = &settings.io_address, radix = 16; break;
        case 'I': target = &settings.irq; break;
        case 'D': target = &settings.dma_8_bit; break;
        case 'H': target = &settings.dma_16_bit; break;
        case 'T': target = &settings.type; break;
        default: continue;
        }
        long long value_read = 0;
        for (std::size_t j = i + 1; j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]));
             ++j) {
            const char* d = std::strchr(digits, text[j]);
            // Characters that are no digit in the radix are skipped. Capping at each digit keeps
            // the product within long long: for "220" in radix 16 the steps are 2, 34, 544.
            if (d && d - digits < radix)
                value_read = std::min(value_read * radix + (d - digits), 0x7FFFFFFFLL);
        }
        *target = static_cast<int>(value_read);
    }
    if (settings.type == -1)
        settings.type = 1;
    return 1;
}

int text_file_contains(const std::string& path, const std::string& text)
{
    // A file that cannot be opened contains nothing, so .C and .A then withdraw the suggestion
    // while .NC and .NA do not.
    std::FILE* file = host_fopen(path, "r");
    if (!file)
        return 0;
    const std::string wanted = upper(text);
    // A start-up file's line is searched whole.
    std::string line;
    int found = 0;
    while (!found && read_line(file, line, SIZE_MAX))
        if (upper(line).find(wanted) != std::string::npos)
            found = 1;
    std::fclose(file);
    return found;
}

void driver_parse_list(std::FILE* file)
{
    drivers.choices.clear();
    std::string line, name;
    driver_choice* section = nullptr;
    bool skipping = true;
    while (read_list_line(file, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        if (section_name(line, name)) {
            // Lines under a header that names no loaded file are passed over until the next
            // header.
            skipping = true;
            section = nullptr;
            for (auto& f : drivers.files) {
                if (strcasecmp(f->name.c_str(), name.c_str()) == 0) {
                    f->listed = true;
                    drivers.choices.push_back(new_choice(*f));
                    // push_back may move the choices, but this pointer is taken anew after each
                    // one.
                    section = &drivers.choices.back();
                    skipping = false;
                    break;
                }
            }
            continue;
        }
        if (skipping || !section)
            continue;
        directive(*section, line, file);
    }
}

int driver_read_list()
{
    // Both lists are emptied together, as the choices point into the files.
    drivers.files.clear();
    drivers.choices.clear();
    drivers.dig_file_count = driver_find_files(".dig");
    drivers.mdi_file_count = driver_find_files(".mdi");
    if (drivers.dig_file_count == 0 && drivers.mdi_file_count == 0) {
        setup_error_box(SETUP_ERROR_NO_DRIVERS);
        return 0;
    }
    char list_name[32];
    // The language comes from setup_config, so the configuration has to be read first.
    std::snprintf(list_name, sizeof list_name, "MSSDRVR%d.LST", setup_config.setup_language == 1 ? 1 : 0);
    const std::string path = setup_find_file(list_name);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!file) {
        setup_error_box(SETUP_ERROR_NO_LIST);
        return 0;
    }
    driver_parse_list(file);
    std::fclose(file);
    for (auto& f : drivers.files) {
        if (f->listed || strncasecmp(f->name.c_str(), "NULL", 4) == 0)
            continue;
        driver_choice choice = new_choice(*f);
        choice.flags |= CHOICE_NOT_SUGGESTED;
        // On failure default_io stays at IO_NOT_SET and the choice is marked as having no I/O.
        if (!driver_default_io(choice.default_io, *f))
            choice.flags |= CHOICE_NO_IO;
        drivers.choices.push_back(choice);
    }
    return 1;
}
