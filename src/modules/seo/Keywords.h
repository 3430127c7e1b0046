#pragma once

#include "core/ProjectSection.h"

#include <QStringList>

namespace brindle
{

struct RunContext;

// Section KEY: the single-language keyword list of older projects. It is shown on the
// keywords page and marks the module in use, but it is never written and never processed.
class KeywordsSection : public ProjectSection
{
  public:
    KeywordsSection() : ProjectSection(QStringLiteral("KEY"), 4) {}

    QStringList keywords; // the list without an editor: the values that are not blank
    QString keywordField; // the single keyword field beside it

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    bool wantsSave() const override { return false; }
    void save(ProfileFile& ini, ProjectDocument& document) override;
};

// Section KEYML: one keyword meta tag per language for the start page.
class KeywordsMLSection : public ProjectSection
{
  public:
    KeywordsMLSection() : ProjectSection(QStringLiteral("KEYML"), 4) {}

    // The tag list is a free multi-line text: whatever it holds is stored and inserted.
    QStringList tagLines;
    // The composing fields, disabled until the new command runs.
    QString languageCode;
    QString keywordsText;
    bool fieldsEnabled = false;
    // The read-in display of the keywords the start page carries now.
    QString currentKeywords;
    bool currentKeywordsEnabled = true;

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

    // Every edit of the tag list.
    void setTagLines(ProjectDocument& document, const QStringList& lines);
    // The field takes at most five characters, in lower case.
    void setLanguageCode(const QString& text) { languageCode = normalizeLanguageCode(text); }
    void setKeywordsText(const QString& text) { keywordsText = text; }

    // actKeySLNew: empties and enables both fields.
    void actKeySLNew();
    // Whether the add command is enabled.
    bool canAdd() const;
    // actKeySLOK: appends the composed tag and starts the next one. False when disabled.
    bool actKeySLOK(ProjectDocument& document);
    // sbtnReadKeywordsMLClick: shows the start page's current keywords. A missing start
    // page is reported with the error box and leaves the display disabled.
    bool sbtnReadKeywordsMLClick(ProjectDocument& document);

    static QString normalizeLanguageCode(const QString& text);
};

// The tag line the add command composes.
QString composeKeywordTag(const QString& languageCode, const QString& keywords);

// The keywords of the last keyword meta tag in the head of a start page ("" when there is
// none). Raises BrindleError when the page cannot be read.
QString ReadCurrentKeywords(const QString& startPagePath);

// Replaces Pagora's keyword tag of the start page by the `count` stored tag lines.
// Catches its own errors (box and log line); the run goes on.
void DoKeywordsML(const QString& pagePath, int count, RunContext& context);

void runKeywordsMLStep(RunContext& context);

} // namespace brindle
