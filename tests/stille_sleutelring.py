#!/usr/bin/python3
# A Secret Service on the session bus whose one collection is locked and
# whose prompts never answer: Prompt and Dismiss return, but the signal
# Completed never comes (a key ring whose unlock prompt never shows).
# Every method call is written, one name a line, to the file named by the
# first argument; the line "ready" follows once the name is owned. While a
# file of that name plus ".traag" exists, OpenSession answers only after as
# many milliseconds as it holds (a key ring that is slow to start).
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.Secret.Service"
COLLECTION = "org.freedesktop.Secret.Collection"
ITEM = "org.freedesktop.Secret.Item"
PROMPT = "org.freedesktop.Secret.Prompt"
PROPS = "org.freedesktop.DBus.Properties"
BASE = "/org/freedesktop/secrets"
COLL_PATH = BASE + "/collection/login"
ITEM_PATH = COLL_PATH + "/1"

log = open(sys.argv[1], "a", buffering=1)


def note(name):
    log.write(name + "\n")


class Prompt(dbus.service.Object):
    @dbus.service.method(PROMPT, in_signature="s", out_signature="")
    def Prompt(self, window_id):
        note("Prompt")

    @dbus.service.method(PROMPT, in_signature="", out_signature="")
    def Dismiss(self):
        note("Dismiss")

    @dbus.service.signal(PROMPT, signature="bv")
    def Completed(self, dismissed, result):
        pass


class Objects:
    count = 0

    @classmethod
    def prompt(cls, bus):
        cls.count += 1
        path = "%s/prompt/p%d" % (BASE, cls.count)
        Prompt(bus, path)
        return dbus.ObjectPath(path)


class WithProperties(dbus.service.Object):
    interface = ""

    def properties(self):
        return {}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.properties() if interface == self.interface else {}, signature="sv")

    @dbus.service.method(PROPS, in_signature="ssv", out_signature="")
    def Set(self, interface, name, value):
        pass


class Service(WithProperties):
    interface = SERVICE

    def __init__(self, bus):
        super().__init__(bus, BASE)
        self.bus = bus

    def properties(self):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLL_PATH)], signature="o")}

    @dbus.service.method(SERVICE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, value):
        note("OpenSession")
        try:
            with open(sys.argv[1] + ".traag") as traag:
                time.sleep(int(traag.read()) / 1000)
        except (OSError, ValueError):
            pass
        if algorithm != "plain":
            raise dbus.exceptions.DBusException(
                "only plain", name="org.freedesktop.DBus.Error.NotSupported")
        return (dbus.String("", variant_level=1), dbus.ObjectPath(BASE + "/session/s1"))

    @dbus.service.method(SERVICE, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        note("SearchItems")
        return (dbus.Array([], signature="o"), dbus.Array([dbus.ObjectPath(ITEM_PATH)], signature="o"))

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        note("Unlock")
        return (dbus.Array([], signature="o"), Objects.prompt(self.bus))

    @dbus.service.method(SERVICE, in_signature="a{sv}s", out_signature="oo")
    def CreateCollection(self, properties, alias):
        note("CreateCollection")
        return (dbus.ObjectPath(COLL_PATH), dbus.ObjectPath("/"))

    @dbus.service.method(SERVICE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        note("ReadAlias")
        return dbus.ObjectPath(COLL_PATH)

    @dbus.service.method(SERVICE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        note("GetSecrets")
        raise dbus.exceptions.DBusException("locked", name="org.freedesktop.Secret.Error.IsLocked")


class Collection(WithProperties):
    interface = COLLECTION

    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.bus = bus

    def properties(self):
        return {"Items": dbus.Array([dbus.ObjectPath(ITEM_PATH)], signature="o"),
                "Label": dbus.String("Login"), "Locked": dbus.Boolean(True),
                "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    @dbus.service.method(COLLECTION, in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        note("CreateItem")
        return (dbus.ObjectPath("/"), Objects.prompt(self.bus))

    @dbus.service.method(COLLECTION, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        note("Collection.SearchItems")
        return dbus.Array([dbus.ObjectPath(ITEM_PATH)], signature="o")


class Item(WithProperties):
    interface = ITEM

    def __init__(self, bus):
        super().__init__(bus, ITEM_PATH)
        self.bus = bus

    def properties(self):
        return {"Locked": dbus.Boolean(True),
                "Attributes": dbus.Dictionary({"service": "Sorvek", "user": "iemand"}, signature="ss"),
                "Label": dbus.String("Sorvek"), "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    @dbus.service.method(ITEM, in_signature="", out_signature="o")
    def Delete(self):
        note("Delete")
        return Objects.prompt(self.bus)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
Service(bus)
Collection(bus, COLL_PATH)
Collection(bus, BASE + "/aliases/default")
Item(bus)
Prompt(bus, BASE + "/prompt/unused")
name = dbus.service.BusName("org.freedesktop.secrets", bus)
note("ready")
GLib.MainLoop().run()
