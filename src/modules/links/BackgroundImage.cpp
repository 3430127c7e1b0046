/*
 * Keeps the BGIMAGE section's picture path and, in a run, copies that picture over the site's
 * style/bg.jpg. The run step reads the path from the project settings file, not from the section
 * object, so it acts on the last saved value.
 */
#include "BackgroundImage.h"

#include "core/BrindleError.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

#include <QFileInfo>

namespace brindle {

void BackgroundImageSection::clear(ProjectDocument&)
{
    picturePath.clear();
}

bool BackgroundImageSection::load(const ProfileFile& ini, ProjectDocument&)
{
    picturePath = ini.readString(name(), QStringLiteral("BGImgPath"));
    // The section counts as present only when the path holds more than blanks.
    return !picturePath.trimmed().isEmpty();
}

void BackgroundImageSection::save(ProfileFile& ini, ProjectDocument&)
{
    // A blank path erases the section rather than writing an empty key, so a later load reports it
    // absent.
    if (!picturePath.trimmed().isEmpty())
        ini.writeString(name(), QStringLiteral("BGImgPath"), picturePath);
    else if (ini.sectionExists(name()))
        ini.eraseSection(name());
}

void runBackgroundImageStep(RunContext& context)
{
    context.BgImagePath = context.ProjectIni.readString(QStringLiteral("BGIMAGE"), QStringLiteral("BGImgPath"));
    context.logUnflushed(context.timeText() + QStringLiteral(" BG-Path: ") + context.BgImagePath);
    if (context.BgImagePath.trimmed().isEmpty())
        return;
    const QString source = nativeSeparators(context.BgImagePath);
    if (!QFileInfo(source).isFile()) {
        context.logUnflushed(context.timeText() + QStringLiteral(" ERROR: BG-File not found!"));
        return;
    }
    const QString target = context.settingsProjectFolder() + QStringLiteral("style/bg.jpg");
    try {
        // The file is copied byte for byte whatever its format; the target keeps the name bg.jpg.
        writeFileAtomically(target, readFileBytes(source));
        context.logUnflushed(context.timeText() + QStringLiteral("BG-File was successful copied"));
    } catch (const BrindleError& e) {
        // A refused copy is reported, never logged as a success.
        context.logUnflushed(context.timeText() + QStringLiteral(" ERROR: BG-File could not be copied! ") + e.message());
    }
}

} // namespace brindle
