/*
 * Holds the two fixed texts the command-line program prints for --help and --version, each built
 * afresh as a string and returned to the caller, which does the printing. Both end in a newline of
 * their own, because main writes them as they are and only flushes.
 */
#include "ctl/CtlUsage.h"

#include "cvs/Version.h"

std::string CtlUsageText()
{
    // The raw literal begins right after the opening parenthesis, so the first line of output is
    // the Usage line with no blank line above it. Line breaks and quotes go out as typed. An edit
    // must not put a closing parenthesis directly before a double quote, since that pair ends the
    // literal.
    return R"(Usage: cvs7316-ctl [OPTION]... COMMAND [WORD]... [COMMAND [WORD]...]...
Switch the relays of an R7316 card from a shell or a test script: the card is
found as the cvs7316 panel finds it, its label file and interlocks apply.

Commands (several run in order; the first failure stops the rest):
  close CH...     close the relays named
  open CH...      open them
  reset           open every relay of the card
  read [CH...]    read the card back; print every relay, or those named
  save FILE       write the card's closed relays to a setup file
  restore FILE    switch the relays that differ from a setup file, then check
  list            the cards the search finds, with their addresses
  selftest        run the card's self test
A channel CH is 0-63, the card's own number (100-163 on card 1), a range of
either (0-7, 100-107), or a common label from the label file (Pump).

Options:
  --resource TEXT  open this VISA resource directly, without a search (as /a)
  --labels FILE    the label file (default: cvr7316.lbl in the current folder)
  --visa FILE      load exactly this VISA library file (as the panel's --visa)
  --reset          have the driver reset the card when it opens it (as /r)
  --card N         which of several cards the search found (the N of list);
                   with --resource, card N of the switchbox there
  --verify         read the card back after every switch
  --timeout MS     the card's I/O time-out in milliseconds (default 2000)
  --json           print one JSON document instead of lines
  --keep-going     run every command even after one failed
  --debug          tell each step of the search on standard error (as /d)
  --help           print this text and exit
  --version        print the version and exit

Output: one line per relay ("103 Pump closed"); errors go to standard error.
Exit status: 0 success, 1 a command failed or a relay is not as commanded,
2 bad usage or no card.
)";
}

std::string CtlVersionText()
{
    // Starting from a std::string makes each + a string join; two plain literals cannot be added.
    return std::string("cvs7316-ctl ") + CVS_VERSION + "\n";
}
