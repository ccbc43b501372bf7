<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CompareDock</name>
    <message>
        <source>Compare</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>Различий нет</translation>
    </message>
    <message>
        <source>1 difference</source>
        <translation>1 различие</translation>
    </message>
    <message numerus="yes">
        <source>%n differences</source>
        <translation>
            <numerusform>%n различие</numerusform>
            <numerusform>%n различия</numerusform>
            <numerusform>%n различий</numerusform>
        </translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Поле</translation>
    </message>
    <message>
        <source>This window</source>
        <translation>Это окно</translation>
    </message>
</context>
<context>
    <name>ConfigFields</name>
    <message>
        <source>device settings</source>
        <translation>настройки модема</translation>
    </message>
    <message>
        <source>radio setup block</source>
        <translation>блок настройки радио</translation>
    </message>
    <message>
        <source>frequency block</source>
        <translation>блок частоты</translation>
    </message>
    <message>
        <source>transmit block</source>
        <translation>блок передачи</translation>
    </message>
    <message>
        <source>receive block</source>
        <translation>блок приёма</translation>
    </message>
    <message>
        <source>serial speed</source>
        <translation>скорость порта</translation>
    </message>
    <message>
        <source>parity</source>
        <translation>чётность</translation>
    </message>
    <message>
        <source>stop bits</source>
        <translation>стоповые биты</translation>
    </message>
    <message>
        <source>delay Tx-Rx</source>
        <translation>задержка Tx-Rx</translation>
    </message>
    <message>
        <source>serial timeout</source>
        <translation>тайм-аут порта</translation>
    </message>
    <message>
        <source>frame size</source>
        <translation>размер кадра</translation>
    </message>
    <message>
        <source>test address</source>
        <translation>тестовый адрес</translation>
    </message>
    <message>
        <source>watchdog</source>
        <translation>сторожевой таймер</translation>
    </message>
    <message>
        <source>reset delay</source>
        <translation>задержка сброса</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>канал</translation>
    </message>
    <message>
        <source>radio rate</source>
        <translation>скорость радио</translation>
    </message>
    <message>
        <source>rate prescaler</source>
        <translation>предделитель скорости</translation>
    </message>
    <message>
        <source>deviation</source>
        <translation>девиация</translation>
    </message>
    <message>
        <source>modulation type</source>
        <translation>тип модуляции</translation>
    </message>
    <message>
        <source>modulation index</source>
        <translation>индекс модуляции</translation>
    </message>
    <message>
        <source>RX filter</source>
        <translation>фильтр приёма</translation>
    </message>
    <message>
        <source>power</source>
        <translation>мощность</translation>
    </message>
    <message>
        <source>preamble</source>
        <translation>преамбула</translation>
    </message>
    <message>
        <source>sync bits</source>
        <translation>биты синхронизации</translation>
    </message>
    <message>
        <source>transmit sync word</source>
        <translation>слово синхронизации передачи</translation>
    </message>
    <message>
        <source>receive sync word</source>
        <translation>слово синхронизации приёма</translation>
    </message>
    <message>
        <source>link: these two will not hear each other</source>
        <translation>связь: эти два модема не услышат друг друга</translation>
    </message>
    <message>
        <source>device value %1</source>
        <translation>значение модема %1</translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 мс</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>on</source>
        <translation>вкл.</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл.</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 bit/s</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Гц</translation>
    </message>
    <message>
        <source>none (rate 0)</source>
        <translation>нет (скорость 0)</translation>
    </message>
    <message>
        <source>%1 (the window offers %2 to %3)</source>
        <translation>%1 (окно предлагает от %2 до %3)</translation>
    </message>
    <message>
        <source>code %1 (no power of the table)</source>
        <translation>код %1 (нет в таблице мощностей)</translation>
    </message>
    <message>
        <source>%1 dBm</source>
        <translation>%1 дБм</translation>
    </message>
    <message>
        <source>%1 byte %2</source>
        <translation>%1, байт %2</translation>
    </message>
    <message>
        <source>%1: byte %2 differs (%3 → %4)</source>
        <translation>%1: отличается байт %2 (%3 → %4)</translation>
    </message>
</context>
<context>
    <name>DeviceMark</name>
    <message>
        <source>device</source>
        <translation>в модеме</translation>
    </message>
    <message>
        <source>%1: device</source>
        <translation>%1: в модеме</translation>
    </message>
    <message>
        <source>The modem holds %1, which this control cannot show. It is kept as it is until you change this control.</source>
        <translation>В модеме записано %1 — этот элемент не может показать такое значение. Оно сохраняется как есть, пока вы не измените этот элемент.</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>WRITE sends only a configuration you have seen for this modem: READ it, open a settings file or press DEFAULT first.</source>
        <translation>ЗАПИСЬ отправляет только конфигурацию, которую вы уже видели для этого модема: сначала выполните ЧТЕНИЕ, откройте файл настроек или нажмите ПО УМОЛЧАНИЮ.</translation>
    </message>
    <message>
        <source>Waits until the running READ or WRITE has ended.</source>
        <translation>Недоступно, пока выполняется ЧТЕНИЕ или ЗАПИСЬ.</translation>
    </message>
    <message>
        <source>Connect to the modem first.</source>
        <translation>Сначала подключитесь к модему.</translation>
    </message>
    <message>
        <source>Progress of the running READ or WRITE; it reaches 100 % only when every request was answered. Held at 0 while the stability check runs.</source>
        <translation>Ход текущей операции ЧТЕНИЕ или ЗАПИСЬ; 100 % достигается, только когда получены ответы на все запросы. Во время теста стабильности радиосвязи остаётся на 0.</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Сохранить настройки</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Открыть настройки</translation>
    </message>
    <message>
        <source>Diz Files (*.diz)</source>
        <translation>Файлы Diz (*.diz)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Open Settings…</source>
        <translation>&amp;Открыть настройки…</translation>
    </message>
    <message>
        <source>&amp;Save Settings…</source>
        <translation>&amp;Сохранить настройки…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Modem</source>
        <translation>&amp;Модем</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>&amp;READ</source>
        <translation>&amp;ЧТЕНИЕ</translation>
    </message>
    <message>
        <source>&amp;WRITE</source>
        <translation>&amp;ЗАПИСЬ</translation>
    </message>
    <message>
        <source>&amp;DEFAULT</source>
        <translation>&amp;ПО УМОЛЧАНИЮ</translation>
    </message>
    <message>
        <source>Radio &amp;stability check (TEST / STOP)</source>
        <translation>Тест &amp;стабильности радиосвязи (ТЕСТ / СТОП)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Сочетания клавиш</translation>
    </message>
    <message>
        <source>&amp;About Diz</source>
        <translation>О &amp;программе Diz</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>О &amp;Qt</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
    <message>
        <source>About Diz</source>
        <translation>О программе Diz</translation>
    </message>
    <message>
        <source>Diz %1 — configurator of the Diz radio modem (RS-485 over 868 MHz)
Qt %2 (built with %3)
Built %4</source>
        <translation>Diz %1 — конфигуратор радиомодема Diz (RS-485 по радиоканалу 868 МГц)
Qt %2 (собрано с %3)
Сборка: %4</translation>
    </message>
    <message>
        <source>Disconnected from %1</source>
        <translation>Соединение с %1 закрыто</translation>
    </message>
    <message>
        <source>The modem on %1 went away (the port closed)</source>
        <translation>Связь с модемом на %1 потеряна (порт закрылся)</translation>
    </message>
    <message>
        <source>The modem went away during READ: nothing was taken over</source>
        <translation>Связь с модемом потеряна во время операции ЧТЕНИЕ: в окно ничего не перенесено</translation>
    </message>
    <message>
        <source>READ stopped; nothing was taken over</source>
        <translation>ЧТЕНИЕ прервано; в окно ничего не перенесено</translation>
    </message>
    <message>
        <source>READ incomplete (%1 of %2 replies; no answer to %3)%4</source>
        <translation>ЧТЕНИЕ не завершено (ответов: %1 из %2; нет ответа на %3)%4</translation>
    </message>
    <message>
        <source>; the configuration arrived and is shown</source>
        <translation>; конфигурация получена и показана</translation>
    </message>
    <message>
        <source>; nothing was taken over — press READ again</source>
        <translation>; в окно ничего не перенесено — нажмите ЧТЕНИЕ ещё раз</translation>
    </message>
    <message>
        <source>Connected to %1 — firmware %2, hardware %3</source>
        <translation>Подключено к %1 — прошивка %2, аппаратная версия %3</translation>
    </message>
    <message>
        <source>READ complete (%1 of %2 replies)</source>
        <translation>ЧТЕНИЕ завершено (ответов: %1 из %2)</translation>
    </message>
    <message>
        <source>The modem went away during WRITE: it may hold a partial configuration — WRITE again when it is back</source>
        <translation>Связь с модемом потеряна во время операции ЗАПИСЬ: в нём может остаться частично записанная конфигурация — повторите ЗАПИСЬ, когда связь восстановится</translation>
    </message>
    <message>
        <source>WRITE incomplete (no answer to %1): the modem may hold a partial configuration — WRITE again</source>
        <translation>ЗАПИСЬ не завершена (нет ответа на %1): в модеме может остаться частично записанная конфигурация — повторите ЗАПИСЬ</translation>
    </message>
    <message>
        <source>the rest, the port was closed</source>
        <translation>остальные запросы, порт был закрыт</translation>
    </message>
    <message>
        <source>Not changed: wait until the running READ or WRITE has ended</source>
        <translation>Не изменено: дождитесь, пока завершится текущая операция ЧТЕНИЕ или ЗАПИСЬ</translation>
    </message>
    <message>
        <source>Default configuration shown — WRITE sends it to the modem</source>
        <translation>Показана конфигурация по умолчанию — ЗАПИСЬ отправит её в модем</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Гц</translation>
    </message>
    <message>
        <source>%1 bit/s</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>none (rate 0)</source>
        <translation>нет (скорость 0)</translation>
    </message>
    <message>
        <source>%1 sync bits</source>
        <translation>синхрослово %1 бит</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 (not in the plan)</source>
        <translation>%1 (нет в плане каналов)</translation>
    </message>
    <message>
        <source>Saved settings to %1</source>
        <translation>Настройки сохранены в %1</translation>
    </message>
    <message>
        <source>Not saved: %1 (%2)</source>
        <translation>Не сохранено: %1 (%2)</translation>
    </message>
    <message>
        <source>Not a settings file: %1 (%2); nothing changed</source>
        <translation>Это не файл настроек: %1 (%2); ничего не изменено</translation>
    </message>
    <message>
        <source>Opened settings %1</source>
        <translation>Открыт файл настроек %1</translation>
    </message>
    <message>
        <source>Opened settings %1: it holds only %2; the rest is as it was</source>
        <translation>Открыт файл настроек %1: в нём есть только %2; остальное не изменилось</translation>
    </message>
    <message>
        <source>Opened settings %1 (bytes past the settings ignored: %2)</source>
        <translation>Открыт файл настроек %1 (лишние байты после настроек пропущены: %2)</translation>
    </message>
    <message>
        <source>Waits until the running WRITE has ended: cut short, it would leave the modem with a partial configuration, in configuration mode.</source>
        <translation>Недоступно, пока выполняется ЗАПИСЬ: прерванная, она оставила бы в модеме частично записанную конфигурацию, а сам модем — в режиме настройки.</translation>
    </message>
    <message>
        <source>Closing after WRITE…</source>
        <translation>Окно закроется после операции ЗАПИСЬ…</translation>
    </message>
    <message>
        <source>Not disconnected: wait until the running WRITE has ended</source>
        <translation>Не отключено: дождитесь, пока завершится текущая операция ЗАПИСЬ</translation>
    </message>
    <message>
        <source>WRITE sent; not verified (the modem went away after acknowledging every write)</source>
        <translation>ЗАПИСЬ отправлена, но не проверена (связь с модемом потеряна после подтверждения всех записей)</translation>
    </message>
    <message>
        <source>Disconnected from %1; the READ under way was stopped and nothing was taken over</source>
        <translation>Отключено от %1; начатое ЧТЕНИЕ остановлено, в окно ничего не перенесено</translation>
    </message>
    <message>
        <source>The modem on %1 does not answer (no reply to %2). Check power, the cable and the port, then press READ.</source>
        <translation>Модем на %1 не отвечает (нет ответа на %2). Проверьте питание, кабель и порт, затем нажмите ЧТЕНИЕ.</translation>
    </message>
    <message>
        <source>Stop READ</source>
        <translation>Остановить ЧТЕНИЕ</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Подключение к %1</translation>
    </message>
    <message>
        <source>READ from %1</source>
        <translation>ЧТЕНИЕ с %1</translation>
    </message>
    <message>
        <source>WRITE to %1</source>
        <translation>ЗАПИСЬ на %1</translation>
    </message>
    <message>
        <source>waiting for the modem (try %1 of %2)…</source>
        <translation>ожидание модема (попытка %1 из %2)…</translation>
    </message>
    <message>
        <source>no reply yet to %1 (try %2 of %3)…</source>
        <translation>пока нет ответа на %1 (попытка %2 из %3)…</translation>
    </message>
    <message>
        <source>sending %1…</source>
        <translation>отправляется %1…</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>READ stopped: nothing was taken over, the window shows what it showed before</source>
        <translation>ЧТЕНИЕ остановлено: в окно ничего не перенесено, оно показывает то же, что и прежде</translation>
    </message>
    <message>
        <source>&amp;Clear the stability check (CLEAN TEST)</source>
        <translation>&amp;Очистить тест стабильности (ОЧИСТИТЬ ТЕСТ)</translation>
    </message>
    <message>
        <source>&amp;Freeze Protection settings</source>
        <translation>Настройки &amp;защиты от зависания</translation>
    </message>
    <message>
        <source>Close and lose 1 change not written to the modem?</source>
        <translation>Закрыть и потерять 1 изменение, не записанное в модем?</translation>
    </message>
    <message numerus="yes">
        <source>Close and lose %n changes not written to the modem?</source>
        <translation>
            <numerusform>Закрыть и потерять %n изменение, не записанное в модем?</numerusform>
            <numerusform>Закрыть и потерять %n изменения, не записанные в модем?</numerusform>
            <numerusform>Закрыть и потерять %n изменений, не записанных в модем?</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>ПО УМОЛЧАНИЮ</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Отменено: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>Повторено: %1</translation>
    </message>
    <message>
        <source>Open Settings %1</source>
        <translation>Открыть настройки %1</translation>
    </message>
    <message>
        <source>Diz Files (*.diz *.json)</source>
        <translation>Файлы Diz (*.diz *.json)</translation>
    </message>
    <message>
        <source>&amp;Restore a Backup…</source>
        <translation>&amp;Восстановить из резервной копии…</translation>
    </message>
    <message>
        <source>Compare with Settings &amp;File…</source>
        <translation>Сравнить с &amp;файлом настроек…</translation>
    </message>
    <message>
        <source>Compare with &amp;Modem</source>
        <translation>Сравнить с &amp;модемом</translation>
    </message>
    <message>
        <source>No backup: nothing was read from this modem since connecting</source>
        <translation>Нет резервной копии: с момента подключения из этого модема ничего не прочитано</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>Резервная копия: %1</translation>
    </message>
    <message>
        <source>What the modem held before this WRITE: %1</source>
        <translation>Что хранил модем до этой ЗАПИСИ: %1</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Нет резервной копии</translation>
    </message>
    <message>
        <source>No backup of the modem&apos;s configuration (%1); WRITE goes on</source>
        <translation>Резервная копия конфигурации модема не сохранена (%1); ЗАПИСЬ продолжается</translation>
    </message>
    <message>
        <source>Not compared: %1 (%2)</source>
        <translation>Не сравнено: %1 (%2)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Not compared: connect to the modem first</source>
        <translation>Не сравнено: сначала подключитесь к модему</translation>
    </message>
    <message>
        <source>%1; nothing compared</source>
        <translation>%1; ничего не сравнено</translation>
    </message>
    <message>
        <source>Not compared: the modem&apos;s configuration did not arrive whole</source>
        <translation>Не сравнено: конфигурация модема пришла не целиком</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Модем</translation>
    </message>
    <message>
        <source>Compared: %1 — %2</source>
        <translation>Сравнено: %1 — %2</translation>
    </message>
    <message>
        <source>Compared: %1</source>
        <translation>Сравнено: %1</translation>
    </message>
    <message>
        <source>Not compared: wait until the running READ or WRITE has ended</source>
        <translation>Не сравнено: дождитесь, пока завершится текущая операция ЧТЕНИЕ или ЗАПИСЬ</translation>
    </message>
    <message>
        <source>Export Stability Report</source>
        <translation>Экспорт отчёта о проверке связи</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Export Stability Report…</source>
        <translation>&amp;Экспорт отчёта о проверке связи…</translation>
    </message>
    <message>
        <source>Not exported: the stability check has no poll to report yet</source>
        <translation>Не экспортировано: проверка связи ещё не провела ни одного опроса</translation>
    </message>
    <message>
        <source>Stability report not exported: %1 (%2)</source>
        <translation>Отчёт о проверке связи не экспортирован: %1 (%2)</translation>
    </message>
    <message>
        <source>Stability report exported to %1</source>
        <translation>Отчёт о проверке связи экспортирован в %1</translation>
    </message>
</context>
<context>
    <name>NumberTexts</name>
    <message>
        <source>%1 MHz</source>
        <translation>%1 МГц</translation>
    </message>
</context>
<context>
    <name>PortDoctor</name>
    <message>
        <source>run &apos;sudo usermod -aG %1 $USER&apos;, then log out and in again</source>
        <translation>выполните &apos;sudo usermod -aG %1 $USER&apos;, затем выйдите из системы и войдите снова</translation>
    </message>
    <message>
        <source>ModemManager probes every new serial adapter for a mobile modem: wait half a minute and try again, or stop it with &apos;sudo systemctl disable --now ModemManager&apos;</source>
        <translation>ModemManager проверяет каждый новый последовательный адаптер, не мобильный ли это модем: подождите полминуты и повторите, или остановите его командой &apos;sudo systemctl disable --now ModemManager&apos;</translation>
    </message>
    <message>
        <source>brltty takes USB-serial adapters for Braille displays: unless you use one, remove it (&apos;sudo apt remove brltty&apos;) and plug the adapter in again</source>
        <translation>brltty принимает USB-последовательные адаптеры за дисплеи Брайля: если такого дисплея у вас нет, удалите его (&apos;sudo apt remove brltty&apos;) и подключите адаптер заново</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>ask the administrator to add you to group %1</source>
        <translation>попросите администратора добавить вас в группу %1</translation>
    </message>
    <message>
        <source>%1 (pid %2)</source>
        <translation>%1 (pid %2)</translation>
    </message>
    <message>
        <source>Port %1 did not open (%2)</source>
        <translation>Порт %1 не открылся (%2)</translation>
    </message>
    <message>
        <source>check that it is the modem&apos;s port, then try again</source>
        <translation>проверьте, что это порт модема, и повторите</translation>
    </message>
    <message>
        <source>Port %1 was not found</source>
        <translation>Порт %1 не найден</translation>
    </message>
    <message>
        <source>plug the adapter in; after a replug it may have another name</source>
        <translation>подключите адаптер; после переподключения у него может быть другое имя</translation>
    </message>
    <message>
        <source>No permission for %1</source>
        <translation>Нет доступа к %1</translation>
    </message>
    <message>
        <source>ask the administrator for read and write access to it</source>
        <translation>попросите администратора дать вам доступ к нему на чтение и запись</translation>
    </message>
    <message>
        <source>No permission for %1 (%2; you were added to group %3 after you logged in)</source>
        <translation>Нет доступа к %1 (%2; вас добавили в группу %3 после входа в систему)</translation>
    </message>
    <message>
        <source>log out and in again</source>
        <translation>выйдите из системы и войдите снова</translation>
    </message>
    <message>
        <source>No permission for %1 (%2; you are not in group %3)</source>
        <translation>Нет доступа к %1 (%2; вы не в группе %3)</translation>
    </message>
    <message>
        <source>No permission for %1 (%2)</source>
        <translation>Нет доступа к %1 (%2)</translation>
    </message>
    <message>
        <source>only its owner may open it: ask the administrator for read and write access to it</source>
        <translation>открыть его может только владелец: попросите администратора дать вам доступ на чтение и запись</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program</source>
        <translation>Порт %1 занят другой программой</translation>
    </message>
    <message>
        <source>close it and try again</source>
        <translation>закройте её и повторите</translation>
    </message>
    <message>
        <source>Port %1 is in use by %2</source>
        <translation>Порт %1 занят: %2</translation>
    </message>
    <message>
        <source>close that program and try again</source>
        <translation>закройте эту программу и повторите</translation>
    </message>
    <message>
        <source>You may read and write %1</source>
        <translation>Вам разрешены чтение и запись %1</translation>
    </message>
    <message>
        <source>You may read and write %1 (%2 %3:%4)</source>
        <translation>Вам разрешены чтение и запись %1 (%2 %3:%4)</translation>
    </message>
    <message>
        <source>%1 holds the port&apos;s lock file</source>
        <translation>%1 держит файл блокировки порта</translation>
    </message>
    <message>
        <source>%1 has the port open too, and may read the modem&apos;s replies</source>
        <translation>%1 тоже открыл порт и может перехватывать ответы модема</translation>
    </message>
    <message>
        <source>close that program</source>
        <translation>закройте эту программу</translation>
    </message>
    <message>
        <source>Port %1 opens</source>
        <translation>Порт %1 открывается</translation>
    </message>
</context>
<context>
    <name>RadioDelay</name>
    <message>
        <source>Frame size: how many bytes the modem gathers from the RS-485 line into one radio frame.
The range follows the serial speed.
Changes the average radio rate, the frame time beside it, the deviation,
the RX filter, the channel plan and Distance %.</source>
        <translation>Размер кадра: сколько байтов модем собирает с линии RS-485 в один радиокадр.
Диапазон зависит от скорости RS-485.
Меняет среднюю скорость передачи в радиоканале, время кадра (рядом), девиацию,
полосу приёмного фильтра, план каналов и дальность (%).</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Задержка:</translation>
    </message>
    <message>
        <source>Frame time in ms: how long one frame of this size takes,
on the serial line and over the air.
Follows the frame size, the serial speed and the quality.</source>
        <translation>Время кадра в мс: сколько длится передача одного кадра такого размера
по линии RS-485 и по радиоканалу.
Зависит от размера кадра, скорости RS-485 и качества.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 мс</translation>
    </message>
</context>
<context>
    <name>RequestWords</name>
    <message>
        <source>the request to enter configuration mode</source>
        <translation>запрос на вход в режим настройки</translation>
    </message>
    <message>
        <source>the request to store its settings</source>
        <translation>запрос на сохранение настроек</translation>
    </message>
    <message>
        <source>the request to start the stability check</source>
        <translation>запрос на запуск проверки устойчивости</translation>
    </message>
    <message>
        <source>the poll of a remote modem</source>
        <translation>опрос удалённого модема</translation>
    </message>
    <message>
        <source>the request to finish the WRITE</source>
        <translation>запрос на завершение ЗАПИСИ</translation>
    </message>
    <message>
        <source>the request for its settings</source>
        <translation>запрос настроек</translation>
    </message>
    <message>
        <source>the request for its firmware version</source>
        <translation>запрос версии прошивки</translation>
    </message>
    <message>
        <source>the request to store its radio setup</source>
        <translation>запрос на сохранение настройки радиотракта</translation>
    </message>
    <message>
        <source>the request to store its frequency</source>
        <translation>запрос на сохранение частоты</translation>
    </message>
    <message>
        <source>the request to store its transmitter setup</source>
        <translation>запрос на сохранение настройки передатчика</translation>
    </message>
    <message>
        <source>the request to store its receiver setup</source>
        <translation>запрос на сохранение настройки приёмника</translation>
    </message>
    <message>
        <source>the request to apply the radio setup it stored</source>
        <translation>запрос на применение сохранённой настройки радиотракта</translation>
    </message>
    <message>
        <source>the request to store its settings a second time</source>
        <translation>повторный запрос на сохранение настроек</translation>
    </message>
    <message>
        <source>the request for its radio setup</source>
        <translation>запрос настройки радиотракта</translation>
    </message>
    <message>
        <source>the request for its frequency</source>
        <translation>запрос частоты</translation>
    </message>
    <message>
        <source>the request for its transmitter setup</source>
        <translation>запрос настройки передатчика</translation>
    </message>
    <message>
        <source>the request for its receiver setup</source>
        <translation>запрос настройки приёмника</translation>
    </message>
    <message>
        <source>the request for its radio module&apos;s version</source>
        <translation>запрос версии радиомодуля</translation>
    </message>
    <message>
        <source>the request to leave configuration mode</source>
        <translation>запрос на выход из режима настройки</translation>
    </message>
    <message>
        <source>a request</source>
        <translation>запрос</translation>
    </message>
</context>
<context>
    <name>TrafficTrace</name>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
</context>
<context>
    <name>UnwrittenChanges</name>
    <message>
        <source>bytes of the radio blocks that no control shows</source>
        <translation>байты радиоблоков, которые не показывает ни один элемент</translation>
    </message>
    <message>
        <source>1 change not written</source>
        <translation>1 изменение не записано</translation>
    </message>
    <message numerus="yes">
        <source>%n changes not written</source>
        <translation>
            <numerusform>%n изменение не записано</numerusform>
            <numerusform>%n изменения не записаны</numerusform>
            <numerusform>%n изменений не записано</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ValueTexts</name>
    <message>
        <source>%1 kHz</source>
        <translation>%1 кГц</translation>
    </message>
    <message>
        <source>8-bit data, no parity</source>
        <translation>8 бит, без контроля чётности</translation>
    </message>
    <message>
        <source>8-bit data, even parity</source>
        <translation>8 бит, контроль по чётности</translation>
    </message>
    <message>
        <source>8-bit data, odd parity</source>
        <translation>8 бит, контроль по нечётности</translation>
    </message>
    <message>
        <source>9-bit data, no parity</source>
        <translation>9 бит, без контроля чётности</translation>
    </message>
</context>
<context>
    <name>W_Adres</name>
    <message>
        <source>Poll this address in the radio stability check.</source>
        <translation>Опрашивать этот адрес в тесте стабильности радиосвязи.</translation>
    </message>
    <message>
        <source>Address of the remote modem to poll, 0 to %1.</source>
        <translation>Адрес опрашиваемого удалённого модема, от 0 до %1.</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>%1 · overall %2 %</source>
        <translation>%1 · всего %2 %</translation>
    </message>
    <message>
        <source>Waiting cells are not counted.</source>
        <translation>Ожидающие ячейки не учитываются.</translation>
    </message>
    <message>
        <source>On the strip: the polls answered, of those answered or timed out;
overall: the share answered since the test started.</source>
        <translation>На ленте: сколько опросов получили ответ из всех, что получили ответ или не дождались его;
всего: доля опросов с ответом с начала теста.</translation>
    </message>
    <message>
        <source>On the strip: %1 of %2 polls answered.</source>
        <translation>На ленте: ответ получен на %1 из %2 опросов.</translation>
    </message>
    <message>
        <source>Overall, since the test started: %1 of %2 polls answered (%3 %).</source>
        <translation>Всего с начала теста: ответ получен на %1 из %2 опросов (%3 %).</translation>
    </message>
    <message>
        <source>The whole test at a glance, minute by minute from its first poll to its last:
green the share of polls answered, red the share that timed out.</source>
        <translation>Весь тест с первого опроса до последнего, по минутам:
зелёным — доля опросов с ответом, красным — доля без ответа.</translation>
    </message>
    <message>
        <source>Since the test started: %1 polls sent, %2 answered, %3 timed out.</source>
        <translation>С начала теста: отправлено опросов %1, с ответом %2, без ответа %3.</translation>
    </message>
    <message>
        <source>Reply time: last %1 ms; min %2, mean %3, max %4 ms.</source>
        <translation>Время ответа: последнее %1 мс; мин. %2, среднее %3, макс. %4 мс.</translation>
    </message>
</context>
<context>
    <name>W_Chanel</name>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Channel: the radio frequency in the 868.7-869.2 MHz subband.
The RX filter decides how many channels fit (1 to 10) and how far apart they are.</source>
        <translation>Канал: радиочастота в поддиапазоне 868,7–869,2 МГц.
Полоса приёмного фильтра определяет, сколько каналов помещается (от 1 до 10) и каков шаг между ними.</translation>
    </message>
    <message>
        <source>Channel: %1</source>
        <translation>Канал: %1</translation>
    </message>
</context>
<context>
    <name>W_ComPort</name>
    <message>
        <source>The serial port the modem is plugged into (9600 bit/s, 8N1). The port opened last is chosen again at the next start.</source>
        <translation>Последовательный порт, к которому подключён модем (9600 бит/с, 8N1). Порт, открытый последним, снова выбирается при следующем запуске.</translation>
    </message>
    <message>
        <source>Opens the port and READs the modem&apos;s whole configuration (F2); pressed again, closes the port.</source>
        <translation>Открывает порт и выполняет ЧТЕНИЕ всей конфигурации модема (F2); повторное нажатие закрывает порт.</translation>
    </message>
    <message>
        <source>Loads a 148-byte settings file (.diz) into the window; the modem gets it at the next WRITE (Ctrl+O).</source>
        <translation>Загружает в окно файл настроек (.diz) размером 148 байт; модем получит его при следующей операции ЗАПИСЬ (Ctrl+O).</translation>
    </message>
    <message>
        <source>Saves the configuration the window shows as a 148-byte settings file (.diz) (Ctrl+S).</source>
        <translation>Сохраняет показанную в окне конфигурацию в файл настроек (.diz) размером 148 байт (Ctrl+S).</translation>
    </message>
    <message>
        <source>Not available in this version.</source>
        <translation>Недоступно в этой версии.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Открыть настройки</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Сохранить настройки</translation>
    </message>
    <message>
        <source>Configure Remote Device</source>
        <translation>Удалённый модем</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Made by %1</source>
        <translation>Производитель: %1</translation>
    </message>
    <message>
        <source>USB vendor:product %1</source>
        <translation>USB vendor:product %1</translation>
    </message>
    <message>
        <source>Serial number %1</source>
        <translation>Серийный номер %1</translation>
    </message>
    <message>
        <source>The system says nothing more of this port.</source>
        <translation>Больше система об этом порте ничего не сообщает.</translation>
    </message>
</context>
<context>
    <name>W_FreezProtection</name>
    <message>
        <source>Resets a hung radio module after this delay: 10 to 2500 s in steps of 10 s.
Disable switches the reset off.</source>
        <translation>Сбрасывает зависший радиомодуль по истечении этой задержки: от 10 до 2500 с с шагом 10 с.
«Отключено» выключает сброс.</translation>
    </message>
    <message>
        <source>Lets the modem&apos;s watchdog reboot the whole modem when it hangs.</source>
        <translation>Разрешает сторожевому таймеру модема перезагружать весь модем при зависании.</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>Full Reboot</source>
        <translation>Полная перезагрузка</translation>
    </message>
    <message>
        <source>Freeze Protection</source>
        <translation>Защита от зависания</translation>
    </message>
    <message>
        <source>Protection against a hung radio module.</source>
        <translation>Защита от зависания радиомодуля.</translation>
    </message>
    <message>
        <source>Radio Module Reset Delay</source>
        <translation>Задержка сброса радиомодуля</translation>
    </message>
</context>
<context>
    <name>W_Ident</name>
    <message>
        <source>Identification Code</source>
        <translation>Идентификационный код</translation>
    </message>
    <message>
        <source>Identification code: the serial speed&apos;s place in the speed list, the frame size,
the synchronisation bits, the modulation index x 10 and the channel&apos;s place in the plan.</source>
        <translation>Идентификационный код: номер скорости RS-485 в списке скоростей, размер кадра,
длина синхрослова в битах, индекс модуляции × 10 и номер канала в плане каналов.</translation>
    </message>
</context>
<context>
    <name>W_Key</name>
    <message>
        <source>READ</source>
        <translation>ЧТЕНИЕ</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>ЗАПИСЬ</translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>ПО УМОЛЧАНИЮ</translation>
    </message>
    <message>
        <source>Shows the default configuration in the panels;
the modem keeps its own until WRITE.</source>
        <translation>Показывает в панелях конфигурацию по умолчанию;
в модеме остаётся его собственная до операции ЗАПИСЬ.</translation>
    </message>
    <message>
        <source>Freeze Protection</source>
        <translation>Защита от зависания</translation>
    </message>
    <message>
        <source>Shows or hides the freeze protection settings:
the radio module reset delay and the full reboot.</source>
        <translation>Показывает или скрывает настройки защиты от зависания:
задержку сброса радиомодуля и полную перезагрузку.</translation>
    </message>
    <message>
        <source>Engineering mode</source>
        <translation>Инженерный режим</translation>
    </message>
    <message>
        <source>Engineering mode: reserved, it changes nothing in this configurator.</source>
        <translation>Инженерный режим: зарезервирован, в этом конфигураторе ничего не меняет.</translation>
    </message>
    <message>
        <source>Reads the modem&apos;s whole configuration into the panels;
the modem itself is not changed.</source>
        <translation>Считывает всю конфигурацию модема в панели окна;
сам модем при этом не изменяется.</translation>
    </message>
    <message>
        <source>Writes the configuration shown into the modem, then reads it back
to verify that the modem holds exactly that.</source>
        <translation>Записывает показанную конфигурацию в модем, затем выполняет контрольное чтение
и сообщает, в точности ли это модем сохранил.</translation>
    </message>
</context>
<context>
    <name>W_Pb</name>
    <message>
        <source>Channel %1: sets the radio frequency to this channel.
The RX filter decides how many channels fit the subband.</source>
        <translation>Канал %1: устанавливает радиочастоту этого канала.
Полоса приёмного фильтра определяет, сколько каналов помещается в поддиапазон.</translation>
    </message>
</context>
<context>
    <name>W_Power</name>
    <message>
        <source>Power:</source>
        <translation>Мощность:</translation>
    </message>
    <message>
        <source>%1 dBm</source>
        <translation>%1 дБм</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс</translation>
    </message>
    <message>
        <source>Transmit power, %1 to %2 dBm in %3 steps; the level is shown beside &quot;Power:&quot;.
Sets the modem&apos;s TX power and changes Distance %.</source>
        <translation>Мощность передатчика от %1 до %2 дБм (ступеней: %3); уровень показан рядом с «Мощность:».
Задаёт мощность передатчика модема и меняет дальность (%).</translation>
    </message>
</context>
<context>
    <name>W_Progress</name>
    <message>
        <source>Distance %</source>
        <translation>Дальность, %</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Distance %: an estimate of the reach from the TX power and the average radio rate.
100 % at the highest power and the lowest rate; it falls with lower power
and with a higher average radio rate.</source>
        <translation>Дальность, %: оценка дальности связи по мощности передатчика и средней скорости передачи в радиоканале.
100 % при наибольшей мощности и наименьшей скорости; снижается при меньшей мощности
и при большей средней скорости передачи.</translation>
    </message>
</context>
<context>
    <name>W_Quality</name>
    <message>
        <source>Quality: the length of the synchronisation word sent before each radio frame,
from min (16 bits) to max (28 bits) in steps of 2 bits.
A longer word rejects more noise but needs a faster radio: it changes the average radio rate,
the deviation, the signal band, the frame time and Distance %.</source>
        <translation>Качество: длина синхрослова, передаваемого перед каждым радиокадром,
от мин (16 бит) до макс (28 бит) с шагом 2 бита.
Более длинное синхрослово лучше отсекает помехи, но требует большей скорости передачи: оно меняет среднюю скорость передачи в радиоканале,
девиацию, полосу сигнала, время кадра и дальность (%).</translation>
    </message>
    <message>
        <source>Synchronisation word length in bits, 16 to 28, as Quality sets it.</source>
        <translation>Длина синхрослова в битах, от 16 до 28, задаётся переключателем «Качество».</translation>
    </message>
    <message>
        <source>Quality: </source>
        <translation>Качество: </translation>
    </message>
    <message>
        <source> min</source>
        <translation> мин</translation>
    </message>
    <message>
        <source>max</source>
        <translation>макс</translation>
    </message>
    <message>
        <source>Synchro Bits: </source>
        <translation>Синхрослово (бит): </translation>
    </message>
    <message>
        <source>%1-bit synchronisation word.</source>
        <translation>Синхрослово длиной %1 бит.</translation>
    </message>
</context>
<context>
    <name>W_Radio</name>
    <message>
        <source>Radio Module                    Subband (868.7-869.2 MHz)</source>
        <translation>Радиомодуль                    Поддиапазон (868,7–869,2 МГц)</translation>
    </message>
    <message>
        <source>Modulation Index:  </source>
        <translation>Индекс модуляции:  </translation>
    </message>
    <message>
        <source>Serial Timeout:</source>
        <translation>Таймаут RS-485:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
</context>
<context>
    <name>W_RadioCommonLeft</name>
    <message>
        <source>Modulation index, 0.5 to 1.0 in steps of 0.1:
the deviation is the index times half the average radio rate.
Changes the deviation and the signal band.</source>
        <translation>Индекс модуляции, от 0,5 до 1,0 с шагом 0,1:
девиация равна индексу, умноженному на половину средней скорости передачи в радиоканале.
Меняет девиацию и полосу сигнала.</translation>
    </message>
    <message>
        <source>Frequency deviation in Hz, 0 to 200000 in steps of 250:
half the average radio rate times the modulation index.
Follows the radio rate and the modulation index.</source>
        <translation>Девиация частоты в Гц, от 0 до 200000 с шагом 250:
половина средней скорости передачи в радиоканале, умноженная на индекс модуляции.
Зависит от скорости передачи и индекса модуляции.</translation>
    </message>
    <message>
        <source>Signal band in Hz: 2.25 x (deviation + half the radio rate).
Follows the radio rate and the modulation index.</source>
        <translation>Полоса сигнала в Гц: 2,25 × (девиация + половина скорости передачи).
Зависит от скорости передачи и индекса модуляции.</translation>
    </message>
    <message>
        <source>Receiver filter bandwidth, 39 to 1243 kHz, chosen for the radio rate
that the serial speed and the frame size need.
Sets the channel plan: 10 channels up to 49 kHz, 5 up to 98 kHz, 4 at 118 kHz,
3 at 155 kHz, 2 up to 236 kHz and 1 for wider filters.</source>
        <translation>Полоса приёмного фильтра, от 39 до 1243 кГц; выбирается по скорости передачи в радиоканале,
которая нужна при данной скорости RS-485 и размере кадра.
Задаёт план каналов: 10 каналов до 49 кГц, 5 — до 98 кГц, 4 — при 118 кГц,
3 — при 155 кГц, 2 — до 236 кГц и 1 — при более широкой полосе.</translation>
    </message>
    <message>
        <source>This modem&apos;s own address in the radio stability check, 0 to 63.</source>
        <translation>Собственный адрес этого модема в тесте стабильности радиосвязи, от 0 до 63.</translation>
    </message>
    <message>
        <source>Serial timeout, 0 to 10000: how long the modem waits for more bytes
on the RS-485 line before it sends a frame that is not full.
Set from the serial speed (diz.ini, group &quot;Serial Timeout&quot;, or the built-in table).</source>
        <translation>Таймаут RS-485, от 0 до 10000: сколько модем ждёт следующих байтов
на линии RS-485, прежде чем отправить неполный кадр.
Задаётся по скорости RS-485 (diz.ini, группа &quot;Serial Timeout&quot;, или встроенная таблица).</translation>
    </message>
    <message>
        <source>Frame size in bytes, 0 to 127, as the Delay slider sets it.</source>
        <translation>Размер кадра в байтах, от 0 до 127, задаётся ползунком «Задержка».</translation>
    </message>
    <message>
        <source>Preamble bytes sent before the synchronisation word, 1 to 32;
the configurator always writes 2.</source>
        <translation>Число байтов преамбулы перед синхрословом, от 1 до 32;
конфигуратор всегда записывает 2.</translation>
    </message>
    <message>
        <source>The radio module&apos;s hardware, as the modem reports it.</source>
        <translation>Аппаратная версия радиомодуля по данным модема.</translation>
    </message>
    <message>
        <source>Firmware of the radio module, as the modem reports it.
The modem&apos;s own firmware is shown in the window title.</source>
        <translation>Прошивка радиомодуля по данным модема.
Прошивка самого модема показана в заголовке окна.</translation>
    </message>
    <message>
        <source>Chanel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Modulation Index:</source>
        <translation>Индекс модуляции:</translation>
    </message>
    <message>
        <source>Deviation (Hz):</source>
        <translation>Девиация (Гц):</translation>
    </message>
    <message>
        <source>Signal Band (Hz):</source>
        <translation>Полоса сигнала (Гц):</translation>
    </message>
    <message>
        <source>RX Filter:</source>
        <translation>Приёмный фильтр:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>Flow Control:</source>
        <translation>Управление потоком:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>HardWare</source>
        <translation>Аппаратное</translation>
    </message>
    <message>
        <source>Serial Timeout:</source>
        <translation>Таймаут RS-485:</translation>
    </message>
    <message>
        <source>Frame Size (byte):  </source>
        <translation>Размер кадра (байт):  </translation>
    </message>
    <message>
        <source>Preamp Bytes:</source>
        <translation>Преамбула (байт):</translation>
    </message>
    <message>
        <source>Synchro Bits:</source>
        <translation>Синхрослово (бит):</translation>
    </message>
    <message>
        <source>Radio Module:</source>
        <translation>Радиомодуль:</translation>
    </message>
    <message>
        <source>FirmWare:  </source>
        <translation>Прошивка:  </translation>
    </message>
</context>
<context>
    <name>W_RadioRate</name>
    <message>
        <source>Radio Data Rate:</source>
        <translation>Скорость в радиоканале:</translation>
    </message>
    <message>
        <source>bit/sec</source>
        <translation>бит/с</translation>
    </message>
    <message>
        <source>Average radio rate in bit/s: the rate over the air that carries the RS-485 line
at its serial speed with this frame size and quality.
Follows the serial speed, the frame size and the quality;
sets the deviation, the signal band, the RX filter, the channel plan and Distance %.</source>
        <translation>Средняя скорость передачи в радиоканале, бит/с: с этой скоростью радиоканал переносит поток линии RS-485
при её скорости, данном размере кадра и качестве.
Зависит от скорости RS-485, размера кадра и качества;
задаёт девиацию, полосу сигнала, полосу приёмного фильтра, план каналов и дальность (%).</translation>
    </message>
</context>
<context>
    <name>W_Rs485</name>
    <message>
        <source>RS-485</source>
        <translation>RS-485</translation>
    </message>
    <message>
        <source>The modem&apos;s RS-485 line: its speed, character format and turnaround delay.</source>
        <translation>Линия RS-485 модема: скорость, формат символа и задержка переключения с передачи на приём.</translation>
    </message>
</context>
<context>
    <name>W_Rs485Common</name>
    <message>
        <source>Character format on the RS-485 line: data bits and parity.</source>
        <translation>Формат символа на линии RS-485: биты данных и чётность.</translation>
    </message>
    <message>
        <source>Stop bits of each character on the RS-485 line: 1 or 2.</source>
        <translation>Число стоп-битов в каждом символе на линии RS-485: 1 или 2.</translation>
    </message>
    <message>
        <source>Turnaround delay between the modem&apos;s transmitting and receiving on the RS-485 line,
in units of 100 µs: 0 to 250 (0 to 25 ms).</source>
        <translation>Задержка переключения модема между передачей и приёмом на линии RS-485,
в единицах по 100 мкс: от 0 до 250 (от 0 до 25 мс).</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Чётность:</translation>
    </message>
    <message>
        <source>Stop bit:</source>
        <translation>Стоп-биты:</translation>
    </message>
    <message>
        <source>Delay Tx-Rx (x100 µs):</source>
        <translation>Задержка Tx-Rx (×100 мкс):</translation>
    </message>
</context>
<context>
    <name>W_SerialRate</name>
    <message>
        <source>Serial Data Rate</source>
        <translation>Скорость RS-485</translation>
    </message>
    <message>
        <source>Changes the serial timeout, the frame-size range of the Delay slider,
the average radio rate and the frame time, and with them the deviation,
the RX filter, the channel plan and Distance %.</source>
        <translation>Меняет таймаут RS-485, диапазон размера кадра на ползунке «Задержка»,
среднюю скорость передачи в радиоканале и время кадра, а вместе с ними девиацию,
полосу приёмного фильтра, план каналов и дальность (%).</translation>
    </message>
    <message>
        <source>Speed of the RS-485 line, 1200 to 115200 bit/s.</source>
        <translation>Скорость линии RS-485, от 1200 до 115200 бит/с.</translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>The RS-485 line at %1 bit/s.</source>
        <translation>Линия RS-485 на скорости %1 бит/с.</translation>
    </message>
</context>
<context>
    <name>W_Test</name>
    <message>
        <source>answered</source>
        <translation>есть ответ</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>нет ответа</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>ожидание</translation>
    </message>
    <message>
        <source>TEST</source>
        <translation>ТЕСТ</translation>
    </message>
    <message>
        <source>CLEAN TEST</source>
        <translation>ОЧИСТИТЬ ТЕСТ</translation>
    </message>
    <message>
        <source>Starts the radio stability check: polls every ticked address in turn
over the radio link and colours its strip; STOP ends it.
Needs the port open and no READ or WRITE running.</source>
        <translation>Запускает тест стабильности радиосвязи: по очереди опрашивает по радиоканалу
каждый отмеченный адрес и раскрашивает его ленту; СТОП завершает тест.
Доступно, когда порт открыт и не выполняется ЧТЕНИЕ или ЗАПИСЬ.</translation>
    </message>
    <message>
        <source>Grays every strip and starts every count afresh; a running check goes on.</source>
        <translation>Окрашивает все ленты в серый цвет и начинает все подсчёты заново; идущий тест продолжается.</translation>
    </message>
    <message>
        <source>Radio Stability Check</source>
        <translation>Тест стабильности радиосвязи</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>СТОП</translation>
    </message>
</context>
<context>
    <name>WriteReadBack</name>
    <message>
        <source>WRITE complete — verified</source>
        <translation>ЗАПИСЬ завершена и проверена</translation>
    </message>
    <message>
        <source>WRITE complete, but the modem reports different: %1</source>
        <translation>ЗАПИСЬ завершена, но модем сообщает о расхождениях: %1</translation>
    </message>
    <message>
        <source>WRITE sent; not verified (no answer to the read-back)</source>
        <translation>ЗАПИСЬ отправлена, но не проверена (нет ответа на контрольное чтение)</translation>
    </message>
    <message>
        <source>radio setup block</source>
        <translation>блок настройки радиомодуля</translation>
    </message>
    <message>
        <source>frequency block</source>
        <translation>блок частоты</translation>
    </message>
    <message>
        <source>transmit block</source>
        <translation>блок параметров передатчика</translation>
    </message>
    <message>
        <source>receive block</source>
        <translation>блок параметров приёмника</translation>
    </message>
    <message>
        <source>%1 not read back</source>
        <translation>%1: не получен при контрольном чтении</translation>
    </message>
    <message>
        <source>%1: byte %2 differs (%3)</source>
        <translation>%1: отличается байт %2 (%3)</translation>
    </message>
    <message>
        <source>%1: %2 bytes differ, the first at byte %3 (%4)</source>
        <translation>%1: отличается байтов: %2, первый — байт %3 (%4)</translation>
    </message>
    <message>
        <source>device settings not read back</source>
        <translation>настройки модема не получены при контрольном чтении</translation>
    </message>
    <message>
        <source>device settings block</source>
        <translation>блок настроек модема</translation>
    </message>
    <message>
        <source>firmware text</source>
        <translation>версия прошивки</translation>
    </message>
    <message>
        <source>radio module text</source>
        <translation>версия радиомодуля</translation>
    </message>
    <message>
        <source>READ: the %1 could not be read consistently</source>
        <translation>ЧТЕНИЕ: не удалось получить два совпадающих ответа (%1)</translation>
    </message>
    <message>
        <source>WRITE sent; not verified (the %1 could not be read back consistently)</source>
        <translation>ЗАПИСЬ отправлена, но не проверена (при контрольном чтении не получено двух совпадающих ответов: %1)</translation>
    </message>
    <message numerus="yes">
        <source>WRITE complete, but the modem reports %n differences — see details</source>
        <translation>
            <numerusform>ЗАПИСЬ завершена, но модем сообщает %n расхождение — см. подробности</numerusform>
            <numerusform>ЗАПИСЬ завершена, но модем сообщает %n расхождения — см. подробности</numerusform>
            <numerusform>ЗАПИСЬ завершена, но модем сообщает %n расхождений — см. подробности</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Configurator of the Diz radio modem.</source>
        <translation>Конфигуратор радиомодема Diz.</translation>
    </message>
    <message>
        <source>Language of the window: en or ru (default: the system&apos;s).</source>
        <translation>Язык окна: en или ru (по умолчанию — язык системы).</translation>
    </message>
    <message>
        <source>Append the serial traffic to FILE, a regular file, or - for the standard error stream (also: DIZ_TRACE=FILE).</source>
        <translation>Дописывать обмен по последовательному порту в FILE (обычный файл) или, если указан -, в стандартный поток ошибок (также: DIZ_TRACE=FILE).</translation>
    </message>
    <message>
        <source>Tracing the serial traffic to %1</source>
        <translation>Обмен по последовательному порту записывается в %1</translation>
    </message>
    <message>
        <source>No trace: %1 (%2)</source>
        <translation>Трассировка не ведётся: %1 (%2)</translation>
    </message>
    <message>
        <source>the standard error stream</source>
        <translation>стандартный поток ошибок</translation>
    </message>
    <message>
        <source>Tracing stopped: %1 could not be written (%2)</source>
        <translation>Трассировка остановлена: не удалось записать в %1 (%2)</translation>
    </message>
</context>
</TS>
