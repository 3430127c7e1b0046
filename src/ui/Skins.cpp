/*
 * Provides two built-in looks, each a Qt palette under the Fusion style. skinNames lists them, and
 * applySkin applies one by name. An unknown name falls back to the light look, and without a
 * running QApplication nothing changes, but the name that applies is still returned for the caller
 * to store. skinEngineVersion reports the Qt runtime version.
 */
#include "Skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace brindle::ui
{

namespace
{
// These texts are both the shown names and the stored keys, and applySkin compares them exactly.
const QString kLight = QStringLiteral("clean card (internal)");
const QString kDark = QStringLiteral("dark card (internal)");

QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xf3, 0xf4, 0xf6));
    p.setColor(QPalette::WindowText, QColor(0x1f, 0x23, 0x28));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xee, 0xf1, 0xf5));
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x86, 0x8e));
    p.setColor(QPalette::Text, QColor(0x1f, 0x23, 0x28));
    p.setColor(QPalette::Button, QColor(0xe9, 0xeb, 0xee));
    p.setColor(QPalette::ButtonText, QColor(0x1f, 0x23, 0x28));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(0x2b, 0x6c, 0xb0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x1d, 0x5f, 0xa8));
    // The two-argument setColor calls above fill every color group. These later calls override
    // only the disabled group, so they must come last.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0x9f, 0xa6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0x9f, 0xa6));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0x9f, 0xa6));
    return p;
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x31));
    p.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    p.setColor(QPalette::AlternateBase, QColor(0x2f, 0x31, 0x35));
    p.setColor(QPalette::ToolTipBase, QColor(0x3c, 0x3f, 0x44));
    p.setColor(QPalette::ToolTipText, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8d, 0x91));
    p.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3d, 0x42));
    p.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xc6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x7a, 0xb4, 0xf5));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x78, 0x7b, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x78, 0x7b, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x78, 0x7b, 0x80));
    return p;
}
} // namespace

QStringList skinNames()
{
    return {kLight, kDark};
}

QString applySkin(const QString& name)
{
    // An empty or outdated name, for example, becomes the light look, and that name is what the
    // caller gets back.
    const QString applied = skinNames().contains(name) ? name : kLight;
    // Under a plain QCoreApplication, as in tests without a GUI, neither style nor palette is
    // touched.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Fusion follows the palette everywhere, so both looks come out alike on every desktop.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(applied == kDark ? darkPalette() : lightPalette());
    }
    return applied;
}

QString skinEngineVersion()
{
    // qVersion gives the Qt version loaded at run time, not the one the program was built against.
    return QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

} // namespace brindle::ui
