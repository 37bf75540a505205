#pragma once
#include <QByteArray>

class QCoreApplication;

// What every program does to its own process at start.
namespace os {

// Files and folders the process creates from now on are readable and
// writable by their owner only: the database, its journal files and the
// data folder's .ini files hold the staff's password digests.
void restrictNewFilesToOwner();

// Keeps the memory the C library's allocator holds to one pool: a program
// that runs all day (the till) must not keep the freed memory of every
// short-lived helper thread resident in a pool of its own.
void keepOneMemoryPool();

// Keeps the memory the program frees for its next use instead of handing it
// back to the system at once. Every statement of the database engine takes
// and frees its working memory (the parsed statement, sorting, a temporary
// table's pages); returned after each statement, it must be faulted in
// afresh by the next, which on some machines costs ten times the statement
// itself. What is kept is bounded by what the program used at its busiest.
void keepFreedMemory();

// Makes Chinese (China) the default locale and loads Qt's own Chinese texts
// (the standard buttons of message boxes, the print and file dialogs) into
// the application. False when the texts are not installed; the program then
// goes on with Qt's English texts and Chinese dates.
bool installChineseTranslations(QCoreApplication& app);

// What tells this machine from another: the operating system's machine id,
// or the host name where there is none.
QByteArray machineId();

}  // namespace os
