/*
 * Serves the program's help requests through a single help window. The window is made on demand
 * and made anew when the collection file or the owning window changes. Each request returns the
 * window only when the collection opened and, for a context number, a keyword with that id exists.
 */
#include "cHtmlHelp.h"

#include "VisualizzatoreGuida.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>

cHtmlHelp::cHtmlHelp(QObject *parent)
    : QObject(parent)
{
}

cHtmlHelp::~cHtmlHelp()
{
    delete m_visualizzatore;
}

VisualizzatoreGuida *cHtmlHelp::Visualizzatore() const
{
    return m_visualizzatore;
}

QString cHtmlHelp::CollezionePredefinita()
{
    const QString accanto = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dossarin.qhc"));
    // A collection beside the executable takes precedence over the path fixed at build time.
    return QFileInfo::exists(accanto) ? accanto : QStringLiteral(DOSSARIN_GUIDA_COSTRUITA);
}

VisualizzatoreGuida *cHtmlHelp::visualizzatore()
{
    // Only the part before "::/" names the collection; for example, "a.qhc::/x.html" opens
    // "a.qhc".
    const QString file = HelpFile.section(QStringLiteral("::/"), 0, 0).trimmed();
    if (m_visualizzatore && (m_visualizzatore->Collezione() != file || m_visualizzatore->parentWidget() != hWnd))
        delete m_visualizzatore;
    if (!m_visualizzatore)
        m_visualizzatore = new VisualizzatoreGuida(file, hWnd);
    return m_visualizzatore;
}

QWidget *cHtmlHelp::DisplayTOC()
{
    VisualizzatoreGuida *v = visualizzatore();
    v->MostraSommario();
    return v->Aperta() ? v : nullptr;
}

QWidget *cHtmlHelp::DisplayIndex(const QString &sKeyWord)
{
    VisualizzatoreGuida *v = visualizzatore();
    v->MostraIndice(sKeyWord);
    return v->Aperta() ? v : nullptr;
}

QWidget *cHtmlHelp::HelpContext(qint32 TopicNum)
{
    VisualizzatoreGuida *v = visualizzatore();
    if (!v->Aperta()) {
        v->MostraSommario();
        return nullptr;
    }
    // The number is looked up as a keyword id: for example, 42 becomes "42". When there are
    // several matches, the first one opens.
    const QList<QHelpLink> argomenti = v->Motore()->documentsForIdentifier(QString::number(TopicNum));
    if (argomenti.isEmpty()) {
        v->MostraErrore(QStringLiteral("La guida non contiene l'argomento %1.").arg(TopicNum));
        return nullptr;
    }
    v->MostraArgomento(argomenti.constFirst().url);
    return v;
}
