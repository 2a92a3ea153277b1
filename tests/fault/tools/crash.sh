#!/bin/sh
# A tool that dies of a signal before doing anything.
kill -SEGV $$
