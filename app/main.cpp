#include "Avvio.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "RegistraFinestre.h"
#include "StatoCondiviso.h"
#include "frmSplash.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(TitoloApplicazione));
    QApplication::setApplicationVersion(QStringLiteral(DOSSARIN_VERSION));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Standard buttons in Italian ("Sì", "No", "Annulla").
    QTranslator traduzioni;
    if (traduzioni.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioni);

    RegistraFinestre();

    QString errore;
    if (!PreparaProgramma(&errore)) {
        MostraMessaggio(errore, Icona::Critica);
        return 1;
    }
    // Once here and again when the settings window confirms, never as a
    // window opens; a failed load has been told to the user.
    LeggiImpostazioni();
    (new frmSplash)->show();
    return app.exec();
}
