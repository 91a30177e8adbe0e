"""Kalmora's media generator: pictures and sounds made from code."""
