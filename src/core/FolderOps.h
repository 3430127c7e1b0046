#pragma once

#include <QString>

namespace brindle
{

class Dialogs;

// Copies, moves or deletes a file or a folder tree. The target names the destination
// itself. When the target exists, rename-on-collision picks a free name "<name> (2)";
// otherwise the user is asked before it is replaced, and No ends the operation unsuccessful.
// A replaced target is removed only once its replacement is complete, so a failure leaves
// it as it was. A source and target of which one lies inside the other are refused.
bool CopyFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs);
bool MoveFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs);
// Deletes without asking and without a recycle bin; a link is removed, not what it points
// to. False for a missing path and for the root of the file system.
bool DeleteFolder(const QString& path);

// Rewrites a text file (BOM, else the system code page) as UTF-16 big-endian with BOM and
// CR LF line ends. Raises when the file cannot be read or written.
bool ConvertToUnicodeFile(const QString& path);

} // namespace brindle
