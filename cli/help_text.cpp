/*
 * Holds the fixed help texts the command line prints and finds a command's text by its name. Each
 * text is one string literal. The query and matching option blocks are macros, so `search` and
 * `scan` splice in the same lines by joining adjacent literals. CommandHelp walks the kCommandHelp
 * table in order and compares names exactly, so a command without an entry there gets nullptr.
 */
#include "cli/help_text.h"

namespace cli {
namespace {

// main prints this both for a plain --help on stdout and, through Usage, after a usage error on
// stderr, so it must read well in both places.
constexpr const char kGeneral[] =
    "usage: lorvex-cli COMMAND [ARGS...]\n"
    "       lorvex-cli COMMAND --help      describes the options of COMMAND\n"
    "       lorvex-cli --version           prints the version\n"
    "\n"
    "commands:\n"
    "  search   find files whose contents satisfy a query, in folders and inside archives\n"
    "  scan     test single files against a query\n"
    "  detect   print the archive kind of files\n"
    "  list     list the entries of an archive\n"
    "  extract  unpack an archive into a folder\n"
    "\n"
    "Options are English; the rows, counters and messages a run prints are the programs'\n"
    "own Russian texts.\n";

// Option texts two commands share (string literals, so they join at compile time).
#define LORVEX_HELP_QUERY \
    "  --query Q        the query: terms joined by \"+\" (AND), alternatives separated by \",\"\n" \
    "                   (OR), \"-\" before a term that must not occur, \"?\" for any one\n" \
    "                   letter. Any letter may be searched for; a term with a letter a\n" \
    "                   single-byte code page cannot hold (Kazakh, accented Latin, CJK, emoji)\n" \
    "                   matches only in UTF-8 and UTF-16. A query that none of the chosen code\n" \
    "                   pages can hold, or broken UTF-8, is refused with exit status 2.\n"

// It stops before any default-pages line, so each command adds its own default after it: `search`
// appends one line, and `scan` gives its default in its description.
#define LORVEX_HELP_MATCH \
    "  --cp LIST        code pages to try, any of win,oem,koi,iso,uni,utf8 separated by\n" \
    "                   commas (Windows-1251, OEM 866, KOI8-R, ISO 8859-5, UTF-16, UTF-8)\n" \
    "  --case           match letter case exactly\n" \
    "  --text-only      skip files that look binary\n" \
    "  --rtf            search RTF files through their text (without it RTF files never match)\n"

// name is a string_view, so the == in CommandHelp compares contents, not pointers; text points at
// one of the static arrays below, which live for the whole run.
struct Entry {
  std::string_view name;
  const char* text;
};

// It is joined at compile time from its own lines and both macros, so editing a macro changes the
// `search` and `scan` help alike.
const char kSearch[] =
    "usage: lorvex-cli search --query Q FOLDER... [OPTIONS]\n"
    "\n"
    "Walks the folders and prints one row per matching file: name, size, date, folder and the\n"
    "code page it matched in, separated by TABs. A file found inside an archive is named\n"
    "after the outermost archive and the chain of members leading to it, e.g.\n"
    "  arc.zip </sub/inner.zip//b.txt>   (with \"\\\" on Windows)\n"
    "and its folder is the folder of the outermost archive. Then the counters line and the\n"
    "end message; the error records go to stderr.\n"
    "\n"
    "query and matching:\n"
    LORVEX_HELP_QUERY LORVEX_HELP_MATCH
    "                   Without --cp: win,oem,koi,iso,utf8 (UTF-16 only when named).\n"
    "\n"
    "which files:\n"
    "  --subdirs        walk subfolders too\n"
    "  --mask M         file masks separated by \";\" (default \"*\"), e.g. \"*.txt;*.doc\"\n"
    "  --exclude M      skip files matching any of these masks\n"
    "  --min KB         only files larger than KB KiB\n"
    "  --max KB         only files smaller than KB KiB\n"
    "  --days N         only files changed in the last N days (1..365, today counts)\n"
    "  --between D1 D2  only files changed between D1 and D2; dates YYYY-MM-DD[ HH:MM[:SS]]\n"
    "                   or DD.MM.YYYY[ HH:MM[:SS]]\n"
    "\n"
    "archives (unpacked into folders below the temporary folder, deleted afterwards):\n"
    "  --archives       search inside archives (ZIP, JAR, TAR, GZIP, compress, ARJ, LHA,\n"
    "                   ARC, ZOO, BH; on Windows also RAR with unrar3.dll and ACE with\n"
    "                   unacev2.dll); archives are probed before --mask and the size\n"
    "                   limits apply\n"
    "  --depth N        maximum nesting of archives in archives, 1..255 (default 10)\n"
    "  --arc-mask M     probe only files whose names match M (masks separated by \";\");\n"
    "                   without it every file is probed\n"
    "  --no-unpack M    never unpack files whose names match M; they are searched as files\n"
    "  --arc-max KB     unpack only archives smaller than KB KiB; larger ones are searched\n"
    "                   as files\n"
    "  --unpack-cap MB  what unpacking one outermost archive (nested archives included) may\n"
    "                   write in total, MiB (default 1024; 0: no cap). An archive that goes\n"
    "                   over is abandoned, its folder deleted, an error record written, and\n"
    "                   it is searched as a file.\n"
    "\n"
    "  --help           this text\n"
    "\n"
    "Ctrl+C stops the run as the Stop command does (the temporary folders are still deleted).\n"
    "Exit status: 0 something found, 1 nothing found, 2 usage error or refused query,\n"
    "130 stopped.\n";

// It uses the same two macros as kSearch but without section headings, so the option lines follow
// the description directly.
const char kScan[] =
    "usage: lorvex-cli scan --query Q [OPTIONS] FILE...\n"
    "\n"
    "Tests each file against the query (all six code pages unless --cp says otherwise) and\n"
    "prints the path and the code page of each file that matches.\n"
    "\n"
    LORVEX_HELP_QUERY LORVEX_HELP_MATCH
    "  --help           this text\n";

// The kinds it names (atZip, atTar, atNA) are printed as the detect command gives them; the text
// only lists examples.
const char kDetect[] =
    "usage: lorvex-cli detect FILE...\n"
    "\n"
    "Prints, for each file, its archive kind (atZip, atTar, ..., atNA for no archive), the\n"
    "offset where the archive starts inside it and the path, separated by TABs.\n"
    "\n"
    "  --help           this text\n";

// The exit statuses listed here describe the list command's behaviour, so the two must change
// together.
const char kList[] =
    "usage: lorvex-cli list ARCHIVE [--mask M]\n"
    "\n"
    "Prints name, unpacked size and date of every entry of the archive. A damaged archive\n"
    "lists as far as it reads; every error goes to stderr with its message number.\n"
    "\n"
    "  --mask M         only entries matching M (default \"*.*\")\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when nothing failed, 1 when the file is no archive, cannot be listed or\n"
    "an error was reported, 2 usage error.\n";

// This describes what UnpackGzipTar in gzip_tar.h declares: the TAR passes through a temporary
// folder of the run's own and never into DIR, so this text and that function must change together.
const char kExtract[] =
    "usage: lorvex-cli extract ARCHIVE DIR [--mask M] [--no-dirs] [--skip-existing]\n"
    "\n"
    "Unpacks the archive into DIR through the reader of its kind and prints the number of\n"
    "files written whole that passed their check. A GZIP or compress file holding a TAR is\n"
    "unpacked to the TAR's files, as \"tar -xzf\" does: the TAR itself goes through a\n"
    "temporary folder of the run's own and never into DIR. Every error goes to stderr with\n"
    "its message number.\n"
    "\n"
    "  --mask M         only entries matching M (default \"*.*\")\n"
    "  --no-dirs        ignore the stored folders: every file lands in DIR itself\n"
    "  --skip-existing  keep files that already exist in DIR\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when nothing failed, 1 when the file has no extractor or an error was\n"
    "reported (a damaged header, a failed check, a file that could not be written), 2 usage\n"
    "error.\n";

// Order does not affect lookup. Each name must match the dispatcher's command name byte for byte,
// case included.
const Entry kCommandHelp[] = {
    {"search", kSearch}, {"scan", kScan}, {"detect", kDetect}, {"list", kList}, {"extract", kExtract},
};

}  // namespace

// The pointer refers to static storage; callers never free it.
const char* GeneralHelp() { return kGeneral; }

// Linear search over the table: the first entry whose name equals command wins, so a duplicated
// name would hide the later text.
const char* CommandHelp(std::string_view command) {
  for (const Entry& e : kCommandHelp)
    if (e.name == command) return e.text;
  // An unknown or empty name gives nullptr; main then prints the general text instead.
  return nullptr;
}

}  // namespace cli
