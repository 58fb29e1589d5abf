#include "BrowserGuida.h"

#include <QHelpEngineCore>

BrowserGuida::BrowserGuida(QHelpEngineCore *motore, QWidget *parent)
    : QTextBrowser(parent)
    , m_motore(motore)
{
    // Links to the outside stay inside the viewer's reach: only help pages open here.
    setOpenExternalLinks(false);
}

QVariant BrowserGuida::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_motore->fileData(name);
    return QTextBrowser::loadResource(type, name);
}
