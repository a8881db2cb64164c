// The setup's screen texts by number, English and German, and their
// conversion to code page 437.
#include "setup/texts.h"

#include <array>
#include <cstdint>

#include "setup/config.h"

namespace {

// Turns a table of English and German string pairs into code page 437 strings that are looked up
// by language and number. The first lookup with a valid number converts the whole table for both
// languages; later lookups only index the result. The converted strings are never changed
// afterwards, so the references handed out stay good while the program runs. The configured
// language is read at each lookup and not when the strings are built, so switching it needs no
// rebuild.
struct text_pair {
    // Used unchecked as an array index, so it must lie from 0 to SETUP_TEXT_COUNT - 1; the highest
    // here is 109 for a count of 110. Row order does not matter, and text 85 in fact stands last.
    // If a number appeared twice, the later row would win.
    int number;
    // Long messages are split over consecutive numbers, one piece per row, so a piece often makes
    // sense only together with its neighbours.
    const char* english;
    // Where a pair holds format specifiers, both languages use the same ones in the same order, as
    // in text 102 with its two %i. Keep it so, because one argument list then fits either
    // language. Sentences may break at other places than in the English rows.
    const char* german;
};

// Written in UTF-8 here; turned into code page 437 once.
const text_pair text_table[] = {
    {0, "[ES01][CJ][TT]ERROR[ET]\n", "[ES01][CJ][TT]FEHLER[ET]\n"},
    {1, "Value must be entered", "Wert muß eingegeben werden"},
    {2, "File cannot be opened", "Datei kann nicht geöffnet werden"},
    {3, "Both fields cannot be empty", "Beide Felder dürfen nicht leer sein"},
    {4, "No audio drivers found in current directory",
     "Kein Audio Treiber im aktuellen Verzeichnis gefunden"},
    {5, "Could not open MSSDRVR.LST", "Kann MSSDRVR.LST nicht öffnen"},
    {6, "I/O error", "I/O Fehler"},
    {7, "Sound hardware error", "Sound Hardware Fehler"},
    {8, "\n[CJ]Check driver type and configuration",
     "\n[CJ]Prüfen Sie den Treiber Typ und die Konfiguration"},
    {9, "Could not save configuration file", "Kann Konfigurationsdatei nicht speichern"},
    {10, "Unknown system error", "Unbekannter System Fehler"},
    {11, "[CJ]Device detected successfully.\n\n", "[CJ]Gerät erfolgreich erkannt.\n\n"},
    {12, "[CJ]Select 'OK' to save your new ", "[CJ]Wählen Sie 'OK', um "},
    {13, "MIDI music ", "MIDI Musik "},
    {14, "digital audio ", "Digital Audio "},
    {15, "configuration and \n", "Konfiguration zu speichern und \n"},
    {16, "[CJ]return to the main menu.\n\n", "[CJ]zum Hauptmenü zurückzukehren.\n\n"},
    {17, "[CJ][FD01][BT04] `OK ", "[CJ][FD01][BT04] `OK "},
    {26, "[CJ][TT]Sound Card Detection[ET]\n", "[CJ][TT]Sound Karten Erkennung[ET]\n"},
    {27, "You should select the 'Skip auto-detection and configure sound driver\n",
     "Sie sollten die Option 'Soundkarte manuell einstellen'\n"},
    {28, "manually' option if you know that your PC contains peripherals which\n",
     "wählen, wenn Sie wissen, welche Erweiterungskarten in Ihrem PC\n"},
    {29, "are likely to conflict with your sound card's factory default I/O\n",
     "die Standard IO - Einstellung Ihrer Soundkarte stören könnten.\n"},
    {30, "settings.  This option will allow you to enter your sound card's I/O\n",
     "Bei dieser Optionen können Sie die IO - Angaben selbst einstellen,\n"},
    {31, "parameters manually, which can also be necessary if the 'Attempt to \n",
     "was auch nötig ist, wenn Sie mit der Option \n"},
    {32, "configure sound driver automatically' option fails to detect your\n",
     "'Soundkarte automatisch erkennen' keinen Erfolg\n"},
    {33, "sound card properly.\n", "gehabt haben.\n"},
    {35, "In most cases, you should try the 'Attempt to configure sound driver \n",
     "In den meisten Fällen sollten Sie zuerst die Option 'Soundkarte\n"},
    {36, "automatically' option first.  If your PC locks up, or if the message\n",
     "automatisch erkennen' wählen.  Wenn Ihr PC abstürzt, oder die Meldung\n"},
    {37, "'Sound hardware not found' appears, you wll need to use the 'Skip\n",
     "'Sound Hardware nicht gefunden' erscheint, müssen Sie die Option\n"},
    {38, "auto-detection and configure sound driver manually' option instead.",
     "'Soundkarte manuell einstellen' wΣhlen."},
    {39, "[CJ][FD01][BT04] `OK ", "[CJ][FD01][BT04] `OK "},
    {40, "[CJ][FD01][BT08] `Select                          ",
     "[CJ][FD01][BT08] `Auswahl                          "},
    {41, "[FD02][BT25] `Return to Previous Menu", "[FD02][BT25] `Zum vorhergehenden Menü "},
    {42, "[CJ][FD02][BT10] `Continue         [FD03][MU01][BT25] `Return to Previous Menu ",
     "[CJ][FD02][BT10] `Weiter           [FD03][MU01][BT25] `Zum vorhergehenden Menü "},
    {43, "[LJ] Select IRQ: [FD01][MD02][MU01][BT03] `3\n", "[LJ] Wert   IRQ: [FD01][MD02][MU01][BT03] `3\n"},
    {44, "[CJ][FD10][MD10][MU09][BT25] `Return to Previous Menu",
     "[CJ][FD10][MD10][MU09][BT25] `Zum vorhergehenden Menü "},
    {45, "[LJ] Select 8-bit DMA channel: [FD01][MD02][MU01][BT03] `0\n",
     "[LJ] Wert   8-bit DMA Kanal  : [FD01][MD02][MU01][BT03] `0\n"},
    {46, "[CJ][FD04][MD04][MU03][BT45]           `Return to Previous Menu           ",
     "[CJ][FD04][MD04][MU03][BT45]           `Zum vorhergehenden Menü           "},
    {47, "[LJ] DMA channel configuration:  [FD01][MD02][MU01][BT03] `5\n",
     "[LJ] DMA Kanal   Konfiguration:  [FD01][MD02][MU01][BT03] `5\n"},
    {48, "[CJ][FD07][MD07][MU06][BT45]           `Return to Previous Menu           ",
     "[CJ][FD07][MD07][MU06][BT45]           `Zum vorhergehenden Menü           "},
    {49, "[LJ] Select 16-bit DMA channel: [FD01][MD02][MU01][BT03] `5\n",
     "[LJ] Wert   16-bit DMA Kanal  : [FD01][MD02][MU01][BT03] `5\n"},
    {50, "[CJ][FD04][MD04][MU03][BT45]           `Return to Previous Menu           ",
     "[CJ][FD04][MD04][MU03][BT45]           `Zum vorhergehenden Menü           "},
    {51, "[LJ][FD01][MD02][MU01][BT57] `Attempt to configure sound driver automatically         \n",
     "[LJ][FD01][MD02][MU01][BT57] `Soundkarte automatisch erkennen                         \n"},
    {52, "[LJ][FD02][MD03][MU01][BT57] `Skip auto-detection and configure sound driver manually \n",
     "[LJ][FD02][MD03][MU01][BT57] `Soundkarte manuell einstellen                           \n"},
    {53, "[LJ][FD03][MD04][MU02][BT57] `Select a different sound driver                         \n",
     "[LJ][FD03][MD04][MU02][BT57] `Einen anderen Sound Treiber auswählen                   \n"},
    {54, "[LJ][FD04][MD04][MU03][BT57] `Help                                                    ",
     "[LJ][FD04][MD04][MU03][BT57] `Hilfe                                                   "},
    {55, "[CJ][TT]Main Menu[ET]\n", "[CJ][TT]Hauptmenü[ET]\n"},
    {56, "][BT43] `Video Configuration\n", "][BT43] `Video Konfiguration\n"},
    {57, "][BT43] `Audio Configuration\n", "][BT43] `Sound Konfiguration\n"},
    {60, "][BT43] `Done                                      ",
     "][BT43] `Fertig                                    "},
    {61, "[CJ][TT]Current Sound Configuration[ET]\n", "[CJ][TT]Aktuelle Sound Konfiguration[ET]\n"},
    {62, "MIDI music: ", "MIDI Musik: "},
    {63, "None", "keine"},
    {64, "Digital audio: ", "Digital Audio: "},
    {65, "[CJ][TT]Sound Configuration Options[ET]\n", "[CJ][TT]Sound Konfiguration Optionen[ET]\n"},
    {66, "][BT43] `Select and configure MIDI music driver    \n",
     "][BT43] `Auswahl und Konfiguration MIDI Musik      \n"},
    {67, "][BT43] `Select and configure digital audio driver \n",
     "][BT43] `Auswahl und Konfiguration Digital Audio   \n"},
    {68, "][BT43] `MIDI test                             \n",
     "][BT43] `MIDI Test                             \n"},
    {69, "][BT43] `digital audio test                     \n",
     "][BT43] `Digital Audio Test                     \n"},
    {70, "][BT43] `No MIDI music                             \n",
     "][BT43] `keine MIDI Musik                          \n"},
    {71, "][BT43] `No digital audio                          \n",
     "][BT43] `kein Digital Audio                        \n"},
    {72, "][BT43] `View Windows 95 Configuration\n", "][BT43] `Lese Windows 95 Konfiguration\n"},
    {73, "][BT43] `Done                                      ",
     "][BT43] `Fertig                                    "},
    {74, "Error running the Windows 95 configuration utility.",
     "Fehler beim Auslesen der Windows 95 Konfiguration."},
    {75, "Windows 95 reports no sound cards in this machine.",
     "Windows 95 meldet keine Soundkarten in diesem PC."},
    {76, "Error allocating DOS memory for the Windows 95 configuration utility.",
     "Fehler beim Allokieren von DOS Speicher für Windows 95 Test."},
    {77, " This option displays the current Windows 95 sound hardware configuration.\n",
     " Diese Option zeigt die aktuelle Windows 95 Sound Hardware\n"},
    {78, " It's handy when auto-detection has failed due to running in a Windows 95\n",
     " Konfiguration.  Sie sollte angewendet werden, wenn die Autoerkennung\n"},
    {79, " DOS box.  In this environment, auto-detection doesn't always work because\n",
     " in der Windows 95 Dos Box fehlschlägt. In dieser Umgebung arbeitet,\n"},
    {80, " Windows 95 can configure your sound card to almost any possible hardware\n",
     " die Autoerkennung nicht immer korrekt, da Windows 95 Ihre Soundkarte\n"},
    {81, " setting.  So, if auto-detection fails, you should manually configure\n",
     " auf eine beliebige Einstellung konfigurieren kann. Wenn also die\n"},
    {82, " this utility with the IO port, IRQ, and DMA settings listed below.\n\n",
     " Autoerkennung fehlschlägt, sollten Sie Ihre Karte mit Hilfe fol-\n"},
    {83, "", " gender Werte für den IO Port, IRQ, und den DMA manuell einstellen.\n\n"},
    {84, "[CJ][FD01][BT25] `Return to Previous Menu ", "[CJ][FD01][BT25] `Zum vorhergehenden Menü "},
    {86, "%F Zandaroth - System Configuration Utility                                   ",
     "%F Zandaroth - System Konfigurations Utility                              "},
    {87, "Available MIDI Drivers", "Mögliche  MIDI Treiber"},
    {88, "Available Digital Audio Drivers", "Mögliche  Digital Audio Treiber"},
    {89, "Sound Error", "Sound Fehler"},
    {90, "Audio Test", "Audio Test"},
    {91, "[CJ]Hit any key to cancel test.\n\n", "[CJ]Taste drücken, um abzubrechen !\n\n"},
    {92, "sort failure\n", "sort failure\n"},
    {93, "[CJ][TT]Current Video Configuration[ET]\n", "[CJ][TT]Aktuelle Video Konfiguration[ET]\n"},
    {94, "UniVBE 5.1a+ (Display Doctor) must be installed\n",
     "UniVBE 5.1a+ (Display Doctor) muß installiert werden,\n"},
    {95, "to configure high color and high resolution modes.\n",
     "um High Color Modi oder HiRes Auflösung einzustellen.\n"},
    {96, "Press any key to return to main menu", "Mit beliebiger Taste zurück zum Hauptmenü"},
    {97, "[CJ][TT]Current Video Configuration[ET]\n", "[CJ][TT]Aktuelle Video Konfiguration[ET]\n"},
    {98, "Standard VGA 320x200 - 256 colors\n", "Standard VGA 320x200 - 256 colors\n"},
    {99, "%s %ix%i - %i colors", "%s %ix%i - %i colors"},
    {100, "Standard VGA", "Standard VGA"},
    {101, ", page flipped", ", Page Flipped"},
    {102, "VESA BIOS Extensions v%i.%i detected.", "VESA BIOS Erweiterung v%i.%i erkannt."},
    {103, "Select Video Mode", "Wahl Video Modus"},
    {104, "[CJ][FD01][BT08] `Select                          ",
     "[CJ][FD01][BT08] `Auswahl                         "},
    {105, "[FD02][BT25] `Return to Previous Menu", "[FD02][BT25] `Zum vorhergehenden Menü"},
    {106, "%s %ix%i - %i colors", "%s %ix%i - %i Farben"},
    {107, ", page flipped", ", Page Flipped"},
    {108, ", linear framebuffer", ", Linearer Framebuffer"},
    {109, ", bank switched", ", Bank Umschaltung"},
    // The status row: the bar under the screen, in the status colour.
    {85, "%F                                                                            ",
     "%F                                                                            "},
};

// The few letters the texts use beyond ASCII.
std::string to_cp437(const char* utf8)
{
    struct letter {
        // The Unicode code point, as wide as the value decoded below, so the two compare directly.
        char32_t code;
        // All values lie above 0x7F, so a converted letter cannot be confused with an ASCII
        // character or with the mark-up.
        std::uint8_t cp437;
    };
    // A text that brings in a new non-ASCII letter needs an entry here too, or that letter comes
    // out as a question mark.
    static const letter letters[] = {{U'ä', 0x84}, {U'ö', 0x94}, {U'ü', 0x81}, {U'Ä', 0x8E},
                                     {U'Ö', 0x99}, {U'Ü', 0x9A}, {U'ß', 0xE1}, {U'Σ', 0xE4}};
    std::string out;
    // Read as unsigned bytes: where plain char is signed, a byte such as 0xC3 would be negative
    // and pass the ASCII test below.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        // ASCII has the same codes in UTF-8 and in code page 437, so mark-up, line feeds and
        // format specifiers are copied through untouched.
        if (*p < 0x80) {
            out += static_cast<char>(*p++);
            continue;
        }
        // A lead byte of the form 110xxxxx is followed by one more byte. Any other lead byte is
        // taken as the start of a three-byte sequence, so the table must not hold characters that
        // need four bytes.
        int extra = (*p & 0xE0) == 0xC0 ? 1 : 2;
        // Keeps only the payload of the lead byte, five bits in the two-byte form and four in the
        // three-byte form, and steps past it.
        char32_t code = *p++ & (extra == 1 ? 0x1F : 0x0F);
        // Each following byte adds six bits. For ü, the bytes C3 BC give 3, then 3 * 64 + 0x3C =
        // 0xFC, which the letter list turns into 0x81. The check on *p keeps a sequence cut short
        // from running past the end of the string.
        for (int i = 0; i < extra && *p; ++i)
            code = (code << 6) | (*p++ & 0x3F);
        // Stays in place when no entry matches, so an unknown letter still takes one character.
        char byte = '?';
        for (const letter& l : letters)
            if (l.code == code)
                byte = static_cast<char>(l.cp437);
        // One byte goes out for each letter, however many came in, so the padding in the texts
        // counts screen columns and not UTF-8 bytes.
        out += byte;
    }
    return out;
}

using language_table = std::array<std::string, SETUP_TEXT_COUNT>;

// Holds the converted strings in a static local that is built on the first call. A lookup made
// while another file's globals are still being set up therefore also finds a finished table.
const std::array<language_table, 2>& tables()
{
    // The lambda is called on the spot, which lets the array be filled row by row and still be
    // const afterwards.
    static const std::array<language_table, 2> built = [] {
        // Every string starts out empty, and numbers without a row, such as 18 to 25 or 34, stay
        // that way. Looking one up gives an empty string, not an error.
        std::array<language_table, 2> t;
        for (const text_pair& pair : text_table) {
            // Index 0 is English and 1 is German, the same order that setup_text_in relies on. A
            // row numbered 110 or more would write past the array, so raise SETUP_TEXT_COUNT
            // before adding one.
            t[0][static_cast<std::size_t>(pair.number)] = to_cp437(pair.english);
            t[1][static_cast<std::size_t>(pair.number)] = to_cp437(pair.german);
        }
        return t;
    }();
    return built;
}

}  // namespace

// Returns a reference to a string that lives as long as the program on either path, so callers may
// keep it without copying.
const std::string& setup_text_in(int language, int n)
{
    // Must be static, because a reference to it leaves the function.
    static const std::string none;
    // Covers both ends: -1 and 110 give the empty string, while 0 and 109 are the first and last
    // numbers that reach the table.
    if (n < 0 || n >= SETUP_TEXT_COUNT)
        return none;
    // Only 1 selects German. Any other value, for instance 2 or -1 from a damaged setting, falls
    // back to index 0, so the language can never index outside the two tables.
    return tables()[language == 1 ? 1 : 0][static_cast<std::size_t>(n)];
}

// Takes the language afresh on each call. After a language change the next call returns the new
// text, but a reference fetched earlier still shows the old language, so screens must fetch their
// texts again.
const std::string& setup_text(int n) { return setup_text_in(setup_config.setup_language, n); }
