#pragma once

#include <QString>

#include <functional>

class TdmMain;

// The main window's maintenance commands on the entry database: backup, restore and compaction.
// None of them throws: a failure is shown in the error box after the connection and the list are
// working again.
class BackupCommands
{
public:
    explicit BackupCommands(TdmMain& dataModule);

    // Each returns whether the command ran to its end; a cancelled dialog counts as an end.
    bool backup();
    bool restore();
    bool compact();

    // The chosen name with ".zip" added when it has no extension. An open dialog may be given an
    // existing file without one, which is taken as it is.
    static QString withDefaultSuffix(const QString& chosen, bool forOpening);

private:
    // AppFolder; throws while it is not set, so that nothing is written into the working folder.
    static QString appFolder();
    // Holds the list's views and closes the connection around work, which reopens both; after a
    // failure the window is made to work again and the failure is shown. Whether work completed.
    bool withDatabaseClosed(const std::function<void()>& work);
    // Reconnects and reopens the list as far as possible, and lets the list's views follow again.
    void recover(bool viewsHeld);

    TdmMain& m_dm;
};
