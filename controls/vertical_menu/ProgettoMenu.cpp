// The design-time program of the vertical menu: loads a stored control from
// a file (a new control when the file does not exist), shows it with its
// property pages and about box, and saves it with the control's own
// WriteProperties.
#include "FileProprieta.h"
#include "Messaggi.h"
#include "VerticalMenu.h"
#include "dlgAbout.h"
#include "dlgProprieta.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Exactly one argument, the file, is accepted; anything else prints the usage to stderr and
    // exits with code 2.
    if (argc != 2) {
        QTextStream(stderr) << "uso: lanvero_progetto FILE\n";
        return 2;
    }
    // The absolute path is used both for loading and for every later save, and it is the path
    // shown in the messages.
    const QString percorso = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString titolo = QStringLiteral("Menù verticale - %1").arg(QFileInfo(percorso).fileName());

    QWidget finestra;
    finestra.setObjectName(QStringLiteral("frmProgettoMenu"));
    finestra.setWindowTitle(titolo);
    auto *vMenu = new VerticalMenu(&finestra);
    vMenu->setObjectName(QStringLiteral("vMenu"));
    vMenu->setMinimumSize(120, 400);
    PropertyBag proprieta;
    QString errore;
    // An existing file that cannot be read ends the program with code 1 before the window is
    // shown. A missing file is not an error: the control simply starts from InitProperties.
    if (QFileInfo::exists(percorso)) {
        if (!CaricaProprieta(percorso, &proprieta, &errore)) {
            MostraMessaggio(QStringLiteral("Impossibile leggere \"%1\": %2").arg(percorso, errore), Icona::Critica,
                            Pulsanti::Ok, titolo);
            return 1;
        }
        vMenu->ReadProperties(proprieta);
    } else {
        vMenu->InitProperties();
    }

    auto *cmdProprieta = new QPushButton(QStringLiteral("&Proprietà..."));
    cmdProprieta->setObjectName(QStringLiteral("cmdProprieta"));
    auto *cmdSalva = new QPushButton(QStringLiteral("&Salva"));
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    auto *cmdInformazioni = new QPushButton(QStringLiteral("&Informazioni..."));
    cmdInformazioni->setObjectName(QStringLiteral("cmdInformazioni"));
    // The control is the connection's context, so the lambda is disconnected when the control is
    // destroyed.
    QObject::connect(cmdProprieta, &QPushButton::clicked, vMenu, [vMenu] {
        // The dialog blocks the whole application, deletes itself when closed and is shown without
        // waiting, so the slot returns at once.
        auto *pagine = new dlgProprieta(vMenu, vMenu->window());
        pagine->setWindowModality(Qt::ApplicationModal);
        pagine->setAttribute(Qt::WA_DeleteOnClose);
        pagine->show();
    });
    // Each save starts from an empty bag, so the file holds only what WriteProperties writes now
    // and nothing carried over from the loaded file.
    QObject::connect(cmdSalva, &QPushButton::clicked, vMenu, [vMenu, percorso, titolo] {
        PropertyBag bag;
        vMenu->WriteProperties(bag);
        QString motivo;
        if (SalvaProprieta(percorso, bag, &motivo))
            MostraMessaggio(QStringLiteral("Menù salvato in \"%1\".").arg(percorso), Icona::Informazione, Pulsanti::Ok, titolo);
        else
            MostraMessaggio(QStringLiteral("Impossibile salvare \"%1\": %2").arg(percorso, motivo), Icona::Critica,
                            Pulsanti::Ok, titolo);
    });
    QObject::connect(cmdInformazioni, &QPushButton::clicked, vMenu, &VerticalMenu::ShowAboutBox);

    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdProprieta);
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdInformazioni);
    pulsanti->addStretch(1);
    auto *layout = new QHBoxLayout(&finestra);
    // The menu takes the extra width, with a stretch of 1, and the column of buttons stays at its
    // natural width.
    layout->addWidget(vMenu, 1);
    layout->addLayout(pulsanti);
    finestra.resize(320, 520);
    finestra.show();
    return app.exec();
}
