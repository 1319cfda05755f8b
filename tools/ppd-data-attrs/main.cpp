// ppd-data-attrs: writes server resource lists as PPD data attributes and
// regenerates the block of them in a PPD file. Run with --help for usage.

#include <string>
#include <vector>

#include "options/PpdDataAttributeWriter.h"
#include "options/PpdResourceBlock.h"
#include "options/ResourceListFile.h"
#include "platform/Exception.h"
#include "platform/Log.h"

namespace {

using namespace ComTavRinKZ2M4_Plugin;

// Printed verbatim to standard output for --help or -h, with exit status 0.
constexpr const char* kUsage =
    "usage: ppd-data-attrs [--xml] [--name NAME] LIST.plist...\n"
    "       ppd-data-attrs [--xml] --lists FOLDER\n"
    "       ppd-data-attrs [--xml] --update-ppd PPD FOLDER\n"
    "       ppd-data-attrs --help\n"
    "\n"
    "Stores resource lists (property lists: an array of arrays of texts) as PPD\n"
    "data attributes: the list as property-list bytes, deflated into one zlib\n"
    "stream, cut into chunks of at most 159 bytes, each chunk Base64-encoded in\n"
    "the attribute *NAME0000, *NAME0001, ... (chunk number in hexadecimal).\n"
    "\n"
    "  LIST.plist...        print the attributes of each list; its name is the\n"
    "                       file name without \".plist\"\n"
    "  --name NAME          store the single LIST.plist under NAME instead\n"
    "  --lists FOLDER       print the attributes of every FOLDER/*.plist,\n"
    "                       in file-name order\n"
    "  --update-ppd PPD FOLDER\n"
    "                       replace the lines between\n"
    "                         *% BEGIN KZ RESOURCE LISTS\n"
    "                         *% END KZ RESOURCE LISTS\n"
    "                       in PPD by the attributes of FOLDER/*.plist\n"
    "  --xml                store XML property lists (default: binary)\n"
    "  --help               show this text\n"
    "\n"
    "List names may hold letters, digits, \"-\", \"_\" and \".\", at most 36 of them.\n"
    "Exit status: 0 success, 1 failure, 2 wrong arguments.\n";

// Writes the message and a hint line to standard error and returns 2, the wrong-arguments status,
// so callers can return it straight out of run.
int usageError(const std::string& message) {
  platform::writeStandardError("ppd-data-attrs: " + message + "\n" +
                               "Try 'ppd-data-attrs --help' for more information.\n");
  return 2;
}

// Reads every argument first, then picks one of two modes: folder mode (--lists or --update-ppd)
// or list-file mode. Argument errors come back as status 2. Failures inside the readers and
// writers are exceptions that reach main, which turns them into status 1.
int run(const std::vector<std::string>& args) {
  StoredForm form = StoredForm::Binary;
  std::string name, lists, ppd;
  bool update = false;
  std::vector<std::string> files;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Captures i by reference, so taking an option's value also moves the loop past it. At the end
    // of args it returns null and leaves i alone, so each option can report its own missing value.
    auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    // Arguments are handled in order: "--help --bogus" prints the usage, but "--bogus --help"
    // fails at --bogus first.
    if (arg == "--help" || arg == "-h") {
      platform::writeStandardOutput(kUsage);
      return 0;
    } else if (arg == "--xml") {
      form = StoredForm::Xml;
    } else if (arg == "--name") {
      const std::string* v = next();
      if (!v) return usageError("--name needs a list name");
      name = *v;
    } else if (arg == "--lists") {
      const std::string* v = next();
      if (!v) return usageError("--lists needs a folder");
      lists = *v;
    } else if (arg == "--update-ppd") {
      // Needs two more arguments: for ["--update-ppd", "a.ppd"], i is 0 and 0 + 2 >= 2, so this is
      // a usage error.
      if (i + 2 >= args.size()) return usageError("--update-ppd needs a PPD file and a folder");
      update = true;
      ppd = args[++i];
      lists = args[++i];
    } else if (arg.starts_with("-") && arg != "-") {
      return usageError("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }

  // The update test is needed as well because --update-ppd can set lists to an empty folder
  // argument. When --lists and --update-ppd are both given, the later folder wins.
  if (!lists.empty() || update) {
    if (!files.empty() || !name.empty()) return usageError("list files and --name don't go with a folder");
    // The whole block is generated before the PPD or standard output is touched, so a failure in
    // generate leaves the PPD file as it was.
    std::string block = PpdResourceBlock::generate(ResourceListFile::inFolder(lists), form);
    if (update)
      PpdResourceBlock::update(ppd, block);
    else
      platform::writeStandardOutput(block);
    return 0;
  }
  if (files.empty()) return usageError("no list file given");
  // --name replaces the file-derived name, which only makes sense for a single list.
  if (!name.empty() && files.size() != 1) return usageError("--name goes with exactly one list file");

  // Everything is encoded before anything is printed: a failure prints no
  // partial block.
  std::string out;
  for (const std::string& file : files) {
    std::string listName = name.empty() ? ResourceListFile::listName(file) : name;
    // The name is checked before the file is read, so a bad name fails without reading the list.
    PpdDataAttributeWriter::checkListName(listName);
    out += PpdDataAttributeWriter::attributeLines(listName, ResourceListFile::read(file), form);
  }
  platform::writeStandardOutput(out);
  return 0;
}

}  // namespace

// argv[0] is dropped. Any exception, of whatever type, becomes a one-line reason on standard error
// and exit status 1.
int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (...) {
    platform::CaughtException caught = platform::describeCurrentException();
    platform::writeStandardError("ppd-data-attrs: " + caught.reason + "\n");
    return 1;
  }
}
