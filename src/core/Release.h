#pragma once

#include <QString>

namespace brindle {

class Dialogs;
class Messages;

struct PagoraRelease {
    QString label; // the release label shown in the general group
    int release = 0; // iRelease: main release number, 0 when unknown
};

// Reads the start page of the project folder and finds the Pagora release that made it:
// first from the generator meta line, else from the reset style-sheet link. A missing
// folder gives an empty label silently; other failures show an error box and return what
// was found so far.
PagoraRelease GetRelease(const QString& projectFolder, Dialogs& dialogs, const Messages& msg);

} // namespace brindle
