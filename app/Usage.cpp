/*
 * Builds the program's two informational texts as returned strings, from fixed wording, build
 * constants and one value passed in by the caller. Nothing is printed or kept here: main passes
 * each result to its own Print, whose success or failure becomes the exit status.
 */
#include "app/Usage.h"

#include "cvs/Version.h"
#include "model/DefaultLabelFile.h"

// The argument goes in unchanged after "Help page: ", so it need not be a path: main passes a "not
// found" phrase when the program's folder is unknown.
std::string UsageText(const std::string& helpPage)
{
    // Adjacent literals join before any + runs, and the explicit std::string makes the first sum a
    // string that the later pieces append to. Only the default label file's name follows its
    // constant, in both places; the option rules and the channel range are plain wording, to be
    // changed by hand along with the behaviour they describe.
    return "Usage: cvs7316 [option]...\n"
           "Soft front panel of the R7316 64-channel Form C relay card.\n"
           "\n"
           "Options are a slash or a hyphen and one letter, either case, each an argument\n"
           "of its own. The text of /l and /a follows in the same argument (/lrack.lbl) or\n"
           "is the whole next argument, blanks included, and is never read as an option.\n"
           "  /l FILE      read the channel labels from FILE instead of " +
           std::string(kDefaultLabelFile) +
           "\n"
           "  /a RESOURCE  open this VISA resource directly, without a search\n"
           "  /n           offer every instrument found without identifying it, always ask\n"
           "  /r           have the driver reset the card when it opens it\n"
           "               (a card reached directly over VXI is always reset)\n"
           "  /d           tell on standard error what start-up found and did\n"
           "  --visa FILE  load exactly this VISA library file instead of the search below\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "Of /l and /a the first slash form counts, the first hyphen form only when\n"
           "there is no slash form. Other arguments are reported and ignored.\n"
           "\n"
           "Label file: plain text read once at start-up (" +
           kDefaultLabelFile +
           " in the current\n"
           "folder unless /l names another); CHANn[common|NC|NO] sets the three labels of\n"
           "channel n (0-63), [address] starts a section for one card, // a comment.\n"
           "\n"
           "The VISA library (libvisa.so, libvisa.so.0) and the card's driver (cvr7316_32.so)\n"
           "are found on the loader path (LD_LIBRARY_PATH) first, so a vendor's wins, then\n"
           "in the program's private folder, which holds our own. Our own VISA library reads:\n"
           "  VISA_SIM_BENCH  a YAML bench file to simulate, or builtin for the built-in\n"
           "                  bench (one R7316 at GPIB-VXI0::72::INSTR); unset, only real\n"
           "                  instruments are served\n"
           "  VISA_SIM_STATE  a file where every card's final state is written as YAML\n"
           "                  when the library is unloaded\n"
           "\n"
           "Help page: " +
           helpPage + "\n";
}

std::string VersionText()
{
    // Starting from a std::string lets + append the pieces that follow. The closing newline
    // belongs to the text because fputs in main adds none.
    return std::string("cvs7316 ") + CVS_VERSION + " (" + CVS_RELEASE_DATE + ")\n";
}
