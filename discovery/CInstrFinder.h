#pragma once
// Discovery: loads the VISA library and the card's driver, searches the
// VISA resources for an R7316, lets the user choose when there are several,
// records where the card is and opens it. It never fails: every problem
// ends in the non-live module, announced by a message box except where the
// user cancelled or the driver refused the resource.
#include <memory>
#include <optional>
#include <string>

#include "discovery/CommandLine.h"
#include "discovery/DebugLog.h"
#include "discovery/VisaEntryPoints.h"
#include "framework/DynamicLibrary.h"
#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "instr/ConnectionInfo.h"
#include "res/Strings.h"

// The module found (live or non-live), with `conn` filled. A live module
// owns the driver library. Everything discovery opened in the VISA library
// (probe sessions, the search list, the resource manager session) is closed
// before it returns, and its own hold on the VISA library is released.
// `log` hears each library loaded, each resource probed and the outcome.
std::unique_ptr<CInstr> DiscoverInstrument(const CommandLineOptions& options, fw::LibraryLoader& loader,
                                           fw::UserInterface& ui, ConnectionInfo& conn, const DebugLog& log = {});

class CInstrFinder {
public:
    CInstrFinder(const CommandLineOptions& options, fw::LibraryLoader& loader, fw::UserInterface& ui,
                 ConnectionInfo& conn, const DebugLog& log);
    CInstrFinder(const CInstrFinder&) = delete;
    CInstrFinder& operator=(const CInstrFinder&) = delete;

    std::unique_ptr<CInstr> FindInstrument();

private:
    // Loads by bare name; `tellWhy` adds to /d why that file was the one found.
    std::unique_ptr<fw::DynamicLibrary> Load(const std::string& name, bool tellWhy = false);
    // The file --visa names, else libvisa.so then libvisa.so.0 by name.
    std::unique_ptr<fw::DynamicLibrary> LoadVisa();
    void SearchAndConnect();
    // The /d lines of what the search's LAN discovery found and from where.
    void LogLanDiscovery();
    void Connect(const std::string& resource);
    void OpenInstrument(const std::string& resource);
    void CreateNonLiveInstr();
    // The message box, the line told on standard error (`why`), the non-live module.
    void NonLiveWithMessage(res::StringId message, const std::string& why);

    const CommandLineOptions& m_options;
    fw::LibraryLoader& m_loader;
    fw::UserInterface& m_ui;
    ConnectionInfo& m_conn;
    const DebugLog& m_log;

    // Declared in release order: the resource manager session goes before
    // the entry points that close it and the library that holds them.
    std::unique_ptr<fw::DynamicLibrary> m_visaLibrary;
    std::string m_visaError;  // why the file --visa named was not loaded
    VisaEntryPoints m_visa;
    VisaObject m_rm;
    std::unique_ptr<fw::DynamicLibrary> m_driver;
    std::optional<fw::WaitCursor> m_wait;
    std::unique_ptr<CInstr> m_module;
    bool m_live = false;
};
