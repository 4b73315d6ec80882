<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>COrvixApp</name>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>发现新版本，请立即更新</source>
        <translation>發現新版本，請立即更新</translation>
    </message>
</context>
<context>
    <name>PageErrorPanel</name>
    <message>
        <source>重新加载</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>正在加载…</source>
        <translation>正在載入…</translation>
    </message>
</context>
</TS>
