#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A recording stand-in for a desktop command (xdg-open, xdg-email) put first
// on PATH while it lives. Each call logs its arguments, then runs the shell
// lines of azione, if any, and exits with the given code.
class ComandoFinto
{
public:
    ComandoFinto(const QString &nome, int codiceUscita = 0, const QString &azione = {});
    ~ComandoFinto();

    // The argument lists of every call so far.
    QList<QStringList> chiamate() const;

private:
    QTemporaryDir m_dir;
    QString m_log;
    QByteArray m_pathPrecedente;
};
