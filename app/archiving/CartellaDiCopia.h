#pragma once

#include <QSet>
#include <QString>

// A folder inside the archive folder where a folder filing makes its copy
// before it takes the write lock, so a long copy never holds up the other
// stations. A lock file beside it tells a living copy from the leftover of a
// killed one. Removed, with what it holds, when the object goes.
class CartellaDiCopia
{
public:
    // Throws Errore when the archive folder cannot take it.
    explicit CartellaDiCopia(const QString &cartellaArchivio);
    ~CartellaDiCopia();
    CartellaDiCopia(const CartellaDiCopia &) = delete;
    CartellaDiCopia &operator=(const CartellaDiCopia &) = delete;

    // Where the folder is copied (made by the copy).
    QString copia() const;
    // Where the entries a filing replaced wait for its commit.
    QString sostituiti() const;

    // Removes the copy folders whose lock file no copy holds (their station
    // is gone), except those named in daConservare (see RadiceDi); nothing else.
    static void EliminaAbbandonate(const QString &cartellaArchivio, const QSet<QString> &daConservare = {});
    // The copy folder, relative to the archive folder, that holds relativo
    // (a path relative to the archive folder); "" when none does.
    static QString RadiceDi(const QString &relativo);
    // The same for one name of the archive folder itself, where earlier
    // builds made their copy folders: a name of another shape is left alone.
    static void EliminaSeAbbandonataVecchia(const QString &cartellaArchivio, const QString &nome);

private:
    void rilascia();

    QString m_radice;
    int m_blocco = -1;
};
