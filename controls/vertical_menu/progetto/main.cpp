// The design-time program of the vertical menu: loads a stored control from
// a file (a new control when the file does not exist), shows it with its
// property pages and about box, and saves it with the control's own
// WriteProperties.
#include "frmProgettoMenu.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "uso: lanvero_progetto FILE\n";
        return 2;
    }
    frmProgettoMenu finestra(QString::fromLocal8Bit(argv[1]));
    if (!finestra.Carica())
        return 1;
    finestra.resize(320, 520);
    finestra.show();
    return app.exec();
}
