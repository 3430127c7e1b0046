#pragma once

#include <QString>

namespace brindle {

// Where the shipped data (language files, templates, the default button picture) comes from
// when a program folder is filled: the build's copy, the installed copy, or data/ beside
// the executable.
QString shippedDataFolder();

// The program folder sPath, with a trailing separator: `explicitHome` (--home), else
// BRINDLEWORK_HOME, else the executable's folder when it holds the shipped data and is
// writable, else $XDG_DATA_HOME/brindlework. The folder is created and filled when it
// lacks the shipped data, and its working folders are made.
QString resolveProgramFolder(const QString& explicitHome = QString());

// Copies shipped files the home lacks (never replacing the user's own) and creates Ini,
// Prot, Temp, Print and Update.
void seedProgramFolder(const QString& home, const QString& dataFolder);

} // namespace brindle
