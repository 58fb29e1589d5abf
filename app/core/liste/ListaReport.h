#pragma once

#include <QStringList>
#include <QTreeView>

#include <memory>

class MisuraTesti;
class ModelloLista;

// A list view in report mode: columns with headers, one row selected at a
// time, filled by RiempiListView. Rows are addressed by their 0-based index.
class ListaReport : public QTreeView
{
    Q_OBJECT

public:
    explicit ListaReport(QWidget *parent = nullptr);
    ~ListaReport() override;

    ModelloLista *modello() const { return m_modello; }
    // Measures texts in the list's font; kept from one fill to the next.
    MisuraTesti &misura();

    int numeroRighe() const;
    int numeroColonne() const;
    QString intestazione(int colonna) const;
    QString testo(int riga, int colonna) const;
    QStringList testiRiga(int riga) const;

    // The selected row, -1 when none.
    int rigaSelezionata() const;
    void selezionaRiga(int riga);
    QStringList testiRigaSelezionata() const;

    void ImpostaGrassetto(int riga, bool grassetto);
    // No columns, no rows.
    void Svuota();

signals:
    // A click or a double click on a row (never on the empty space below the rows).
    void rigaCliccata(int riga);
    void rigaDoppioClic(int riga);

private:
    ModelloLista *m_modello;
    std::unique_ptr<MisuraTesti> m_misura;
};
