#pragma once

#include "core/ProjectSection.h"

#include <QList>
#include <QString>

namespace brindle
{

struct RunContext;

// One clickable area of the header or footer, as the list shows it: texts as typed.
struct LinkArea {
    QString subject;
    QString link;
    QString left;
    QString top;
    QString width;
    QString height;
    QString target; // "1": open in a new window; empty otherwise

    bool operator==(const LinkArea&) const = default;
};

enum class LinkMapSide { Header, Footer };

// Sections HEADER and FOOTER: twin pages with the same list and entry fields.
class LinkMapSection : public ProjectSection
{
  public:
    LinkMapSide side() const { return m_side; }

    QList<LinkArea> areas; // slvHeader / slvFooter
    int selectedRow = -1;

    // Entry fields; the rectangle fields are plain text.
    QString subject;
    QString link;
    QString left = QStringLiteral("0");
    QString top = QStringLiteral("0");
    QString width = QStringLiteral("0");
    QString height = QStringLiteral("0");
    bool newWindow = false;

    bool newEntryMode = true;   // bNewHeader / bNewFooter
    bool saveEnabled = false;   // actHeaderSave
    bool deleteEnabled = false; // actHeaderDel

    void clear(ProjectDocument& document) override;
    bool load(const ProfileFile& ini, ProjectDocument& document) override;
    void save(ProfileFile& ini, ProjectDocument& document) override;

    // actHeaderNew: empties the fields and enters new-entry mode.
    void actNew();
    // Any edit of an entry field: Save is enabled when subject and link are given.
    void fieldsEdited();
    // actHeaderSave: appends an area (new-entry mode) or overwrites the selected one.
    void actSave(ProjectDocument& document);
    // slvHeaderSelectItem for a row that becomes selected.
    void selectRow(int row);
    // actHeaderDel: asks, then deletes the selected area. Returns true when it went.
    bool actDel(ProjectDocument& document);

  protected:
    LinkMapSide m_side;
    LinkMapSection(LinkMapSide side, const QString& name, int navIndex)
        : ProjectSection(name, navIndex), m_side(side)
    {
    }
};

class HeaderLinksSection final : public LinkMapSection
{
  public:
    HeaderLinksSection() : LinkMapSection(LinkMapSide::Header, QStringLiteral("HEADER"), 2) {}
};

class FooterLinksSection final : public LinkMapSection
{
  public:
    FooterLinksSection() : LinkMapSection(LinkMapSide::Footer, QStringLiteral("FOOTER"), 3) {}
};

// Run steps: "Start Header-Link" / "Start Footer-Link", the project folder, the size of the
// header or footer picture, and one call per page of the project (site map page skipped).
void runHeaderLinksStep(RunContext& context);
void runFooterLinksStep(RunContext& context);

// Rewrites one page: from release 13 on the first line holding a subject gets its links;
// below, an image map over the header or footer picture replaces an earlier one. Errors are
// caught here, shown and logged; the page is then left as it was and the run goes on.
void DoHeaderLink(const QString& page, int count, RunContext& context);
void DoFooterLink(const QString& page, int count, RunContext& context);

} // namespace brindle
