#include "TestiDaMisurare.h"

#include "Connessione.h"

#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

QList<QStringList> GruppiDaMisurare()
{
    const QStringList parole = {"contratto", "Città", "perché", "AVATAR", "Wolf", "office", "efficace",
                                "L'Aquila", "T.V.", "\"Yvonne\"", "Tipo", "flusso", "àèìòù", "12/2024"};
    QRandomGenerator caso(7);
    QList<QStringList> gruppi = {
        {"WWWWW", "iiiiiiiiiiiiiiiiiiii", "llllllllllllll"},
        {"Ωμέγα ΑΒΓ", "Привет мир", "tab\tdentro", "a\u00adb", "testo semplice"},
        {},
        {},
        {"consegna AVATAR office efficace 0", "contratto fattura L'Aquila efficace 50",
         "AVATAR office fattura AVATAR 45", "Yvonne contratto"},
        {},
        {},
        // A pair that kerns wider than any met before it ("-J" in the list's
        // font): its text is wider than the plain one above, though its
        // letters add up to less.
        {"000000000000r", QStringLiteral("-J").repeated(12)},
    };
    // Kerned texts whose letters add up to more than a plain text that is
    // wider than all of them.
    for (int i = 100; i < 300; ++i)
        gruppi[6].append(QStringLiteral("AV").repeated(30) + QStringLiteral(" %1").arg(i));
    gruppi[6].append(QStringLiteral("AA").repeated(30) + QStringLiteral(" 10."));
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int w = 0; w < 1 + int(caso.bounded(4)); ++w)
            t += parole.at(int(caso.bounded(parole.size()))) + QLatin1Char(' ');
        gruppi[2].append(t + QString::number(caso.bounded(100000)));
        gruppi[3].append(QStringLiteral("%1/%2").arg(i + 1).arg(2015 + i % 10));
        gruppi[5].append(QStringLiteral("%1 efficace").arg(i + 1));
    }
    return gruppi;
}

int LarghezzaMisurandoTutto(const QFont &carattere, const QStringList &testi)
{
    const QFontMetrics metriche(carattere);
    int massima = 0;
    for (const QString &t : testi)
        massima = std::max(massima, metriche.horizontalAdvance(t));
    return massima;
}

void ScriviGruppiDaMisurare(Connessione &connessione, const QString &tabella)
{
    const QList<QStringList> gruppi = GruppiDaMisurare();
    connessione.Esegui(QStringLiteral("CREATE TABLE %1 (Gruppo INTEGER, Testo TEXT)").arg(tabella));
    connessione.IniziaTransazione();
    for (int g = 0; g < gruppi.size(); ++g) {
        for (const QString &t : gruppi.at(g))
            connessione.Esegui(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(tabella), {g, t});
    }
    connessione.ConfermaTransazione();
}

void RigheCaratteriDaMisurare()
{
    QTest::addColumn<QString>("famiglia");
    QTest::newRow("carattere della lista") << QString();
    QTest::newRow("con grazie") << QStringLiteral("DejaVu Serif");
}
