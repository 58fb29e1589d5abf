/*
 * Runs the three test classes in one QApplication and ORs their results, so the exit code is
 * nonzero if any class has failures.
 */
#include <QApplication>

int eseguiTestCopiaArchivio(int argc, char **argv);
int eseguiTestFrmImposta(int argc, char **argv);
int eseguiTestFrmProtocollo(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int esito = 0;
    esito |= eseguiTestCopiaArchivio(argc, argv);
    esito |= eseguiTestFrmImposta(argc, argv);
    esito |= eseguiTestFrmProtocollo(argc, argv);
    return esito;
}
