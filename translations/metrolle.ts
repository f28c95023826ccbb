<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="it_IT">
<context>
    <name>metrolle::DrillTexts</name>
    <message>
        <source>Come ti chiami?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 vediamo se sei un vero campione  </source>
        <extracomment>Shown after the name is typed; %1 is the player&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Inserisci il numero</source>
        <extracomment>Announces the next dialog, which asks for the largest quantity of a question.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrolle fino al numero? </source>
        <extracomment>The largest quantity a question may ask to convert, 1 to 20.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esatto, è incredibile!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sbagliato!! %1</source>
        <extracomment>%1 is the right answer.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INIZIAMO UNA NUOVA GARA  ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INIZIARE NUOVA GARA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ciao a presto. Ore %1</source>
        <extracomment>When the clock has run out; %1 is the seconds left on it, always 0.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data %1</source>
        <extracomment>The farewell&apos;s title; %1 is today&apos;s date and time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok ho registrato il tuo record, C A M P I O N E&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>metrolle::Layout</name>
    <message>
        <source>Inserisci il risultato e  premi il tasto  Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chilometro=1000 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ettometro=100 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decametro=10 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimetro= 0,1 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centimetro=0,01 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimetro=0,001 metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nuovo calcolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ti prego resta ancora, forse riuscirai a farmi uscire </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo restante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clicca sotto di me per impostare il Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte esatte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte errate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte totali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questo è il tuo punteggio. Forza con il  record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sfidante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il record  è di </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>con punti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quantità</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unità di partenza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unità di arrivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cronometro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orologio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punteggio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errori</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Totale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detentore del record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punti del record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>metrolle::RecordMessages</name>
    <message>
        <source>al suo posto c&apos;è una cartella</source>
        <extracomment>A reason: a folder stands where the record file should be.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non trovo la cartella in cui tenere il record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a creare il file del record %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco ad aprire il file del record %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a leggere il file del record %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a salvare il record nel file %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a togliere il file %1: %2.</source>
        <extracomment>The file is a side file of a save, written beside the record file.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manca il permesso</source>
        <extracomment>A reason: the pupil&apos;s account may not read or write there.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>il disco è pieno</source>
        <extracomment>A reason: no room is left on the disk that holds the record.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>il disco si può solo leggere</source>
        <extracomment>A reason: the disk or stick that holds the record is write-protected.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lo sta usando un altro programma</source>
        <extracomment>A reason: another program keeps the file open and locked.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non è un normale file di testo</source>
        <extracomment>A reason: a device, a pipe or the like stands where the record file should be.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è un collegamento a un file che non c&apos;è</source>
        <extracomment>A reason: the record file is a link whose target does not exist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è più grande di %1 byte, troppo per un record</source>
        <extracomment>A reason: %1 is the most a record file holds, in bytes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>il file scritto non è completo</source>
        <extracomment>A reason: the file written holds fewer bytes than were sent to it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>causa sconosciuta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a salvare il record nella cartella %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a salvare il record: un&apos;altra copia del gioco sta usando la cartella %1.</source>
        <extracomment>Another copy of the game holds the folder&apos;s lock for longer than a save takes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>al suo posto c&apos;è un collegamento</source>
        <extracomment>A reason: a link to another file stands where the game keeps a file of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>il percorso del file è troppo lungo</source>
        <extracomment>A reason: the folder&apos;s path and the file&apos;s name are longer than the system allows.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a salvare il record: non posso usare il file di blocco %1: %2.</source>
        <extracomment>The lock file keeps two copies of the game from saving the record at once.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>metrolle::ScreenKeys</name>
    <message>
        <source>Virgola</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apostrofo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spazio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>metrolle::WindowTexts</name>
    <message>
        <source>Giocare con le metrolle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrolle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuovo gioco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quanti %1 sono %2 %3?</source>
        <extracomment>%1 the unit asked for, %2 the quantity, %3 its unit: &quot;Quanti metri sono 5 chilometri?&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Risposte esatte %2, errate %3, totali %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scuola primaria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Realizzato dalle maestre e dai maestri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, unità di partenza</source>
        <extracomment>%1 the unit&apos;s name: &quot;Chilometri&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, unità di arrivo</source>
        <extracomment>%1 the unit&apos;s name: &quot;Metri&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>millimetro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>millimetri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>centimetro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>centimetri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decimetro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decimetri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decametro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decametri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ettometro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ettometri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chilometro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chilometri</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
