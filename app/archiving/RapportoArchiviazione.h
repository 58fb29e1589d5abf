#pragma once

#include <QString>
#include <QStringList>

class Errore;

// The closing message of a filing, followed by a line for each notice its
// transaction handed up of the undo of killed filings.
QString ConAvvisi(const QString &messaggio, const QStringList &avvisi);

// The report of a failed filing, shown after the rollback: a refused
// constraint as "already filed" with the exclamation icon, anything else as
// "number - description" with the critical icon.
void MostraErroreArchiviazione(const Errore &errore);
