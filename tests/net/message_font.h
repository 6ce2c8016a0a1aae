// The font the window's message panel and waiting notice write in, for the
// tests that check a network text fits there; the network module itself
// knows nothing of fonts.
#pragma once

#include <QFont>
#include <QString>

inline QFont MessageFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}
