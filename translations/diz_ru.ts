<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DeviceMark</name>
    <message>
        <source>device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The modem holds %1, which this control cannot show. It is kept as it is until you change this control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: device %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Exchange</name>
    <message>
        <source>Port %1 was not found (unplugged?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port %1 is busy (another program holds it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No permission for %1: add your user to the group that owns it (dialout) and log in again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>WRITE sends only a configuration you have seen for this modem: READ it, open a settings file or press DEFAULT first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waits until the running READ or WRITE has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to the modem first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress of the running READ or WRITE; it reaches 100 % only when every request was answered. Held at 0 while the stability check runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diz Files (*.diz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Modem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;READ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;WRITE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;DEFAULT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio &amp;stability check (TEST / STOP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Diz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Diz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diz %1 — configurator of the Diz radio modem (RS-485 over 868 MHz)
Qt %2 (built with %3)
Built %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The modem on %1 went away (the port closed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from the modem on %1 (%2, %3 tries)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The modem went away during READ: nothing was taken over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>READ stopped; nothing was taken over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>READ incomplete (%1 of %2 replies; no answer to %3)%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the configuration arrived and is shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; nothing was taken over — press READ again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to %1 — firmware %2, hardware %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>READ complete (%1 of %2 replies)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The modem went away during WRITE: it may hold a partial configuration — WRITE again when it is back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRITE incomplete (no answer to %1): the modem may hold a partial configuration — WRITE again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rest, the port was closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRITE complete — verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRITE complete, but the modem reports different: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default configuration shown — WRITE sends it to the modem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bit/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none (rate 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sync bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not in the plan)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved settings to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a settings file: %1 (%2); nothing changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened settings %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened settings %1: it holds only %2; the rest is as it was</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RadioDelay</name>
    <message>
        <source>Frame size: how many bytes the modem gathers from the RS-485 line into one radio frame.
The range follows the serial speed.
Changes the average radio rate, the frame time beside it, the deviation,
the RX filter, the channel plan and Distance %.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame time in ms: how long one frame of this size takes,
on the serial line and over the air.
Follows the frame size, the serial speed and the quality.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Adres</name>
    <message>
        <source>Poll this address in the radio stability check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address of the remote modem to poll, 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polls answered: of the answered and unanswered cells on the strip,
then the share answered since the test started.
Waiting cells are not counted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 · %3 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Chanel</name>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel: the radio frequency in the 868.7-869.2 MHz subband.
The RX filter decides how many channels fit (1 to 10) and how far apart they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_ComPort</name>
    <message>
        <source>The serial port the modem is plugged into (9600 bit/s, 8N1). The port opened last is chosen again at the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the port and READs the modem&apos;s whole configuration (F2); pressed again, closes the port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loads a 148-byte settings file (.diz) into the window; the modem gets it at the next WRITE (Ctrl+O).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves the configuration the window shows as a 148-byte settings file (.diz) (Ctrl+S).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available in this version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Remote Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_FreezProtection</name>
    <message>
        <source>Resets a hung radio module after this delay: 10 to 2500 s in steps of 10 s.
Disable switches the reset off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lets the modem&apos;s watchdog reboot the whole modem when it hangs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeze Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection against a hung radio module.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Module Reset Delay</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Ident</name>
    <message>
        <source>Identification Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identification code: the serial speed&apos;s place in the speed list, the frame size,
the synchronisation bits, the modulation index x 10 and the channel&apos;s place in the plan.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Key</name>
    <message>
        <source>READ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the modem&apos;s whole configuration into the panels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the configuration shown to the modem, then reads it back to verify it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the default configuration in the panels;
the modem keeps its own until WRITE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeze Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows or hides the freeze protection settings:
the radio module reset delay and the full reboot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engineering mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engineering mode: reserved, it changes nothing in this configurator.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Pb</name>
    <message>
        <source>Channel %1: sets the radio frequency to this channel.
The RX filter decides how many channels fit the subband.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Power</name>
    <message>
        <source>Power:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 dBm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit power, %1 to %2 dBm in %3 steps; the level is shown beside &quot;Power:&quot;.
Sets the modem&apos;s TX power and changes Distance %.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Progress</name>
    <message>
        <source>Distance %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance %: an estimate of the reach from the TX power and the average radio rate.
100 % at the highest power and the lowest rate; it falls with lower power
and with a higher average radio rate.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Quality</name>
    <message>
        <source>Quality: the length of the synchronisation word sent before each radio frame,
from min (16 bits) to max (28 bits) in steps of 2 bits.
A longer word rejects more noise but needs a faster radio: it changes the average radio rate,
the deviation, the signal band, the frame time and Distance %.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronisation word length in bits, 16 to 28, as Quality sets it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchro Bits: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-bit synchronisation word.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Radio</name>
    <message>
        <source>Radio Module                    Subband (868.7-869.2 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modulation Index:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Timeout:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_RadioCommonLeft</name>
    <message>
        <source>Modulation index, 0.5 to 1.0 in steps of 0.1:
the deviation is the index times half the average radio rate.
Changes the deviation and the signal band.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency deviation in Hz, 0 to 200000 in steps of 250:
half the average radio rate times the modulation index.
Follows the radio rate and the modulation index.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal band in Hz: 2.25 x (deviation + half the radio rate).
Follows the radio rate and the modulation index.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiver filter bandwidth, 39 to 1243 kHz, chosen for the radio rate
that the serial speed and the frame size need.
Sets the channel plan: 10 channels up to 49 kHz, 5 up to 98 kHz, 4 at 118 kHz,
3 at 155 kHz, 2 up to 236 kHz and 1 for wider filters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This modem&apos;s own address in the radio stability check, 0 to 63.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial timeout, 0 to 10000: how long the modem waits for more bytes
on the RS-485 line before it sends a frame that is not full.
Set from the serial speed (diz.ini, group &quot;Serial Timeout&quot;, or the built-in table).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame size in bytes, 0 to 127, as the Delay slider sets it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preamble bytes sent before the synchronisation word, 1 to 32;
the configurator always writes 2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio module&apos;s hardware, as the modem reports it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware of the radio module, as the modem reports it.
The modem&apos;s own firmware is shown in the window title.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chanel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modulation Index:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deviation (Hz):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal Band (Hz):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Control:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HardWare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Timeout:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Size (byte):  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preamp Bytes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchro Bits:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Module:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FirmWare:  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_RadioRate</name>
    <message>
        <source>Radio Data Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit/sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average radio rate in bit/s: the rate over the air that carries the RS-485 line
at its serial speed with this frame size and quality.
Follows the serial speed, the frame size and the quality;
sets the deviation, the signal band, the RX filter, the channel plan and Distance %.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Rs485</name>
    <message>
        <source>RS-485</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The modem&apos;s RS-485 line: its speed, character format and turnaround delay.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Rs485Common</name>
    <message>
        <source>Character format on the RS-485 line: data bits and parity.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bits of each character on the RS-485 line: 1 or 2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turnaround delay between the modem&apos;s transmitting and receiving on the RS-485 line,
in units of 100 µs: 0 to 250 (0 to 25 ms).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8-bit data, no parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8-bit data, even parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8-bit data, odd parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9-bit data, no parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay Tx-Rx (x100 µs):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_SerialRate</name>
    <message>
        <source>Serial Data Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes the serial timeout, the frame-size range of the Delay slider,
the average radio rate and the frame time, and with them the deviation,
the RX filter, the channel plan and Distance %.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed of the RS-485 line, 1200 to 115200 bit/s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RS-485 line at %1 bit/s.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>W_Test</name>
    <message>
        <source>answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEAN TEST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts the radio stability check: polls every ticked address in turn
over the radio link and colours its strip; STOP ends it.
Needs the port open and no READ or WRITE running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grays every strip and starts every count afresh; a running check goes on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Stability Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Configurator of the Diz radio modem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language of the window: en or ru (default: the system&apos;s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append the serial traffic to FILE (also: DIZ_TRACE=FILE).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracing the serial traffic to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No trace: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
